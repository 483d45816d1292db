#pragma once
// Whether a list shows its vertical scroll bar on the display: in its third row, clear of
// the rows' text, the pixel beside its right edge is the bar's rather than the row's colour.
// dy moves the list's place in the window to its place in the image.
#include "platform/gui/ListBox.h"
#include "tests/support/XObserver.h"

namespace kc_test {

inline bool ListBarShown(const XObserver::Image& image, const fw::ListBox& list, int dy = 0) {
  const int y = dy + int(list.Top() + 2 * list.RowHeight() + list.RowHeight() / 2);
  const int right = int(list.Left() + list.Width());
  return image.At(right - 3, y) != image.At(right - 40, y);
}

}  // namespace kc_test
