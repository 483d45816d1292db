#pragma once
// The width a cell or heading text takes in a list box's own font, with the room the list
// leaves around it, so that a column can be given what its text needs.
#include <cstdint>
#include <string>

namespace fw {

class ListBox;

int64_t ListTextNeededWidth(const ListBox& list, const std::string& text, bool heading = false);

}  // namespace fw
