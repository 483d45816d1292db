/*
 * Bounds-checked reads and writes of single pixels on a PictureData held by reference, so the
 * surface must not outlive it. The Color methods convert and go through the ARGB ones.
 */
#include "platform/draw/RGBSurface.h"

#include <string>

#include "platform/base/Exceptions.h"
#include "platform/draw/PictureData.h"

namespace fw {

namespace {
void checkInside(const PictureData& d, int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= d.width || y >= d.height) {
    throw OutOfBoundsException("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                               ") is outside the picture");
  }
}
}  // namespace

uint32_t RGBSurface::PixelARGB(int64_t x, int64_t y) const {
  checkInside(data_, x, y);
  // Rows follow each other without padding: in a picture 10 wide, pixel (3, 2) is word 23.
  return data_.Straight()[y * data_.width + x];
}

void RGBSurface::SetPixelARGB(int64_t x, int64_t y, uint32_t argb) {
  checkInside(data_, x, y);
  // The one-pixel rectangle names the area about to change, yet the index still counts from the
  // picture's first word.
  data_.StraightForWriting(x, y, x, y)[y * data_.width + x] = data_.Stored(argb);
}

Color RGBSurface::Pixel(int64_t x, int64_t y) const { return Color::FromARGB(PixelARGB(x, y)); }

void RGBSurface::SetPixel(int64_t x, int64_t y, Color c) { SetPixelARGB(x, y, c.ToARGB()); }

int64_t RGBSurface::Width() const { return data_.width; }
int64_t RGBSurface::Height() const { return data_.height; }

}  // namespace fw
