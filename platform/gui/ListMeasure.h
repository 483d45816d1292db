#pragma once
// The width a cell or heading text takes in a list box's own font, with the room the list
// leaves around it, so that a column can be given what its text needs.
#include <cstdint>
#include <string>

namespace fw {

class ListBox;

int64_t ListTextNeededWidth(const ListBox& list, const std::string& text, bool heading = false);
// What the list takes beside its cells: its scroll bar, while that shows.
int64_t ListChromeWidth(const ListBox& list);

}  // namespace fw
