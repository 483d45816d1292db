#pragma once
// The painting tools' own cursors, each made once from its 16 by 16 classic cursor record
// and shared, and the connection tab strip's pictures, fetched from the program's
// "Interface Graphics" by file name ("closeBoxData.bmp" ...) and kept once found; a
// missing picture is looked for again on every request until it turns up.
#include <memory>

namespace fw {
class MouseCursor;
class Picture;
class MemoryBlock;
}  // namespace fw

namespace PaintCursors {
std::shared_ptr<fw::MouseCursor> crosshair();
std::shared_ptr<fw::MouseCursor> eraser();
std::shared_ptr<fw::MouseCursor> eyedropper();
std::shared_ptr<fw::MouseCursor> paintbucket();
std::shared_ptr<fw::MouseCursor> Pencil();
std::shared_ptr<fw::MouseCursor> paintbrush();
// The 68-byte record a cursor is made from (tests and the pictures' users read the bits).
fw::MemoryBlock Record(const char* name);
}  // namespace PaintCursors

namespace TabPictures {
#define KC_TAB_PICTURES(X)                                                                                    \
  X(closeBoxData) X(closeBoxMask) X(closeBoxMaskOver) X(closeBoxMaskClicked) X(moreTabsData) X(moreTabsMask) \
  X(moreTabsMaskOver) X(moreTabsMaskClicked) X(tabBackground) X(tabBackgroundS) X(leftTabMask)               \
  X(leftTabMaskS) X(rightTabMask) X(rightTabMaskS) X(leftTabOutline) X(rightTabOutline)                      \
  X(rightTabOutlineMask) X(rightTabOutlineS) X(rightTabOutlineMaskS) X(tabSeparator) X(tabSeparatorS)        \
  X(tabSeparatorE) X(tabSeparatorW)
#define KC_TAB_PICTURE_DECLARE(name) std::shared_ptr<fw::Picture> name();
KC_TAB_PICTURES(KC_TAB_PICTURE_DECLARE)
#undef KC_TAB_PICTURE_DECLARE
}  // namespace TabPictures
