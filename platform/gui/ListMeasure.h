#pragma once
// The width a cell or heading text takes in a list box's own font, with the room the list
// leaves around it, so that a column can be given what its text needs.
#include <cstdint>
#include <string>

namespace fw {

class Graphics;
class ListBox;

int64_t ListTextNeededWidth(const ListBox& list, const std::string& text, bool heading = false);
// The width of text as the list draws it in a cell (its own font, in points), measured on the
// surface a cell paint hook was given, so that what stands after the text meets its end.
double ListCellTextWidth(const ListBox& list, const Graphics& cell, const std::string& text);
// What the list takes beside its cells: its scroll bar, while that shows.
int64_t ListChromeWidth(const ListBox& list);
// The least height that shows its heading and one whole row, and that its scroll bar,
// shown or not, can be laid out in.
int64_t ListOneRowHeight(const ListBox& list);

}  // namespace fw
