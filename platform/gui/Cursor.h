#pragma once
// Mouse cursors: the desktop's standard shapes, one made from a picture with a hot spot,
// and one from a 68-byte classic cursor record (16 rows of 16 bits of image, 16 rows of
// mask, then the hot spot as two big-endian 16-bit numbers, vertical first).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/MemoryBlock.h"

namespace fw {

class Picture;
class Control;
class Window;

class MouseCursor {
public:
  static std::shared_ptr<MouseCursor> StandardArrow();
  static std::shared_ptr<MouseCursor> FingerPointer();
  static std::shared_ptr<MouseCursor> IBeam();
  static std::shared_ptr<MouseCursor> ArrowAllDirections();  // the four-way move
  static std::shared_ptr<MouseCursor> Pencil();
  static std::shared_ptr<MouseCursor> Eyedropper();
  static std::shared_ptr<MouseCursor> Wait();
  static std::shared_ptr<MouseCursor> HandOpen();  // the open hand that drags a view
  static std::shared_ptr<MouseCursor> HandClosed();
  static std::shared_ptr<MouseCursor> ArrowEastWest();
  static std::shared_ptr<MouseCursor> ArrowNortheastSouthwest();
  static std::shared_ptr<MouseCursor> ArrowNorthSouth();
  static std::shared_ptr<MouseCursor> ArrowNorthwestSoutheast();
  static std::shared_ptr<MouseCursor> Copy();
  static std::shared_ptr<MouseCursor> MagnifyLarger();
  static std::shared_ptr<MouseCursor> MagnifySmaller();
  static std::shared_ptr<MouseCursor> SplitterEastWest();
  static std::shared_ptr<MouseCursor> SplitterNorthSouth();
  static std::shared_ptr<MouseCursor> FromPicture(const std::shared_ptr<Picture>& pic, int64_t hotX, int64_t hotY);
  // A picture above the display's largest cursor is scaled down to fit, its hot spot with
  // it. The native cursor takes the hot spot held within the picture; HotX and HotY keep
  // the (scaled) values as given.
  static std::shared_ptr<MouseCursor> FromPictureFitting(const std::shared_ptr<Picture>& pic, int64_t hotX,
                                                         int64_t hotY);
  // Raises UnsupportedFormatException for a record shorter than 68 bytes.
  static std::shared_ptr<MouseCursor> FromClassicRecord(const MemoryBlock& record);

  ~MouseCursor();
  MouseCursor(const MouseCursor&) = delete;
  MouseCursor& operator=(const MouseCursor&) = delete;

  int64_t HotX() const { return hotX_; }
  int64_t HotY() const { return hotY_; }
  void* NativeCursor() const { return native_; }  // a GdkCursor
  // The native cursor the control's own window shows now (a GdkCursor; none for the
  // standard pointer or a control without a window of its own).
  static void* ShownBy(const Control& c);
  // Shows the cursor over the whole window, wherever no control shows one of its own (none:
  // the window's standard pointer again), and at once: work that then holds the loop runs
  // under it.
  static void ShowOver(Window& w, const std::shared_ptr<MouseCursor>& cursor);

private:
  explicit MouseCursor(void* native, int64_t hotX = 0, int64_t hotY = 0) : native_(native), hotX_(hotX), hotY_(hotY) {}
  static std::shared_ptr<MouseCursor> named(const char* name);
  void* native_;
  int64_t hotX_, hotY_;
};

}  // namespace fw
