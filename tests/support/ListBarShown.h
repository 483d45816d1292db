#pragma once
// Whether a list shows its vertical scroll bar on the display: in its third row, clear of
// the rows' text, the pixel beside its right edge is the bar's rather than the row's colour.
// dy moves the list's place in the window to its place in the image. ListRowPixel is that
// row's colour, for a test to see that the list is drawn at all before it reads no bar.
#include <cstdint>

#include "platform/gui/ListBox.h"
#include "tests/support/XObserver.h"

namespace kc_test {

// The same for a list known only by its place in the image (another process's window).
inline uint32_t ListRowPixel(const XObserver::Image& image, int left, int top, int width, int rowHeight) {
  return image.At(left + width - 40, top + 2 * rowHeight + rowHeight / 2);
}
inline bool ListBarShown(const XObserver::Image& image, int left, int top, int width, int rowHeight) {
  const int y = top + 2 * rowHeight + rowHeight / 2;
  return image.At(left + width - 3, y) != ListRowPixel(image, left, top, width, rowHeight);
}

inline uint32_t ListRowPixel(const XObserver::Image& image, const fw::ListBox& list, int dy = 0) {
  return ListRowPixel(image, int(list.Left()), dy + int(list.Top()), int(list.Width()), int(list.RowHeight()));
}
inline bool ListBarShown(const XObserver::Image& image, const fw::ListBox& list, int dy = 0) {
  return ListBarShown(image, int(list.Left()), dy + int(list.Top()), int(list.Width()), int(list.RowHeight()));
}

}  // namespace kc_test
