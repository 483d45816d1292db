#pragma once
// A person's drag on a list's heading row: the pointer takes the edge after one column and
// moves it sideways, through the display, on the shown window the list lies in.
#include <cstdint>

#include "platform/gui/ListBox.h"
#include "tests/support/XPointer.h"

namespace kc_test {

// The list stands directly on the window whose X id is given, at its own left and top.
inline bool DragHeadingEdge(XPointer& pointer, unsigned long window, const fw::ListBox& list, int64_t col, int dx) {
  int64_t edge = list.Left();
  for (int64_t c = 0; c <= col; ++c) edge += list.ColumnWidth(c);
  const int y = int(list.Top() + list.RowHeight() / 2);
  return pointer.Drag(window, int(edge), y, int(edge) + dx, y);
}

}  // namespace kc_test
