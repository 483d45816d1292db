#pragma once
// Drawing helpers of the connection tab strip.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Color.h"

namespace fw {
class Picture;
}

namespace CustomTabGlobals {
// The right outline of a tab with its mask, composed again on every call into one shared
// picture per kind (facings 0, 2, 3 share one; facing 1 has its own); nullptr for another
// facing. A missing artwork picture raises NilObjectException.
std::shared_ptr<fw::Picture> rightTabImg(int64_t facing);
// A new width × height picture holding the picture centred: at its own size when it fits
// (nothing filled), else scaled down in proportion (box filled with background first when
// transparent is 0). nullptr for a nullptr picture.
std::shared_ptr<fw::Picture> scaleToFit(const std::shared_ptr<fw::Picture>& picture, int64_t width, int64_t height,
                                        int64_t transparent, fw::Color background);
// Where scaleToFit puts a picture: x, y, width and height.
struct Fit {
  double x = 0, y = 0;
  int64_t width = 0, height = 0;
};
Fit fitRect(int64_t pictureWidth, int64_t pictureHeight, int64_t width, int64_t height);
// The text's width in pixels at size (below 1: 13) in the font; 0 for the empty text.
int64_t stringWidth(const std::string& text, int64_t size, const std::string& font);
}  // namespace CustomTabGlobals
