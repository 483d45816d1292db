#pragma once
// The tab strip's artwork, read by name ("closeBoxData" reads "closeBoxData.bmp") from the
// program's "Interface Graphics" and kept once found; a missing picture is looked for again
// at the next request. Masks are grey pictures: black opaque, white clear.
#include <memory>
#include <string>

namespace fw {
class Picture;
}

namespace TabArt {
std::shared_ptr<fw::Picture> Get(const std::string& name);
// Width of the picture, or fallback while it is missing.
int64_t WidthOr(const std::string& name, int64_t fallback);
int64_t HeightOr(const std::string& name, int64_t fallback);
// Forgets every picture found (tests that change the resource folder).
void Forget();

// One accessor per picture of the strip, named like its file.
#define KC_TAB_PICTURES(X)                                                                                    \
  X(closeBoxData) X(closeBoxMask) X(closeBoxMaskOver) X(closeBoxMaskClicked) X(moreTabsData) X(moreTabsMask) \
  X(moreTabsMaskOver) X(moreTabsMaskClicked) X(tabBackground) X(tabBackgroundS) X(leftTabMask)               \
  X(leftTabMaskS) X(rightTabMask) X(rightTabMaskS) X(leftTabOutline) X(rightTabOutline)                      \
  X(rightTabOutlineMask) X(rightTabOutlineS) X(rightTabOutlineMaskS) X(tabSeparator) X(tabSeparatorS)        \
  X(tabSeparatorE) X(tabSeparatorW)
#define KC_TAB_PICTURE_DECLARE(name) \
  inline std::shared_ptr<fw::Picture> name() { return Get(#name); }
KC_TAB_PICTURES(KC_TAB_PICTURE_DECLARE)
#undef KC_TAB_PICTURE_DECLARE
}  // namespace TabArt
