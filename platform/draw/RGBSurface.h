#pragma once
// Per-pixel access to a picture, as the framework offers it. Values are framework
// colours (transparency in the top byte) and read back exactly as written; a 24-bit
// picture reads opaque and ignores the transparency of a write. Coordinates outside
// the picture raise OutOfBoundsException.
#include <cstdint>

#include "platform/base/Color.h"

namespace fw {

struct PictureData;

class RGBSurface {
public:
  explicit RGBSurface(PictureData& data) : data_(data) {}

  Color Pixel(int64_t x, int64_t y) const;
  void SetPixel(int64_t x, int64_t y, Color c);
  // The pixel's opacity byte first, as 0xAARRGGBB (255 opaque).
  uint32_t PixelARGB(int64_t x, int64_t y) const;
  void SetPixelARGB(int64_t x, int64_t y, uint32_t argb);

  int64_t Width() const;
  int64_t Height() const;

private:
  PictureData& data_;
};

}  // namespace fw
