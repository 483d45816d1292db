/*
 * Finds the colour a room names by palette index straight from the bytes of a PNG or GIF, and
 * makes pixels near a key colour clear. PaletteColor reads the file without decoding the image,
 * and its answer has the 0xAARRGGBB form that Keyed takes. Nothing here keeps state, and Keyed
 * leaves its source picture unchanged.
 */
#include "room/media/SpotTransparency.h"

#include <cstdlib>

#include "platform/draw/Picture.h"

namespace SpotTransparency {

namespace {
// Reads four bytes, highest first, as PNG stores its lengths; the caller must have checked that
// they are there.
uint32_t Big32(std::string_view b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint32_t(uint8_t(b[at + 3]));
}
uint32_t Rgb(std::string_view b, size_t at) {
  return 0xFF000000u | uint32_t(uint8_t(b[at])) << 16 | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2]));
}
}  // namespace

std::optional<uint32_t> PaletteColor(std::string_view b, int64_t index) {
  if (index < 0 || index > 255) return std::nullopt;
  const size_t i = size_t(index);
  if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
    for (size_t at = 8; at + 8 <= b.size();) {
      const uint32_t length = Big32(b, at);
      // The loop condition guarantees at + 8 <= size, so this subtraction cannot wrap, whereas
      // adding a huge length to the offset might.
      if (length > b.size() - at - 8) return std::nullopt;
      if (b.substr(at + 4, 4) == "PLTE") {
        // Entry 2 takes bytes 6 to 8 of the chunk, so the chunk must hold at least 9.
        if (i * 3 + 3 > length) return std::nullopt;
        return Rgb(b, at + 8 + i * 3);
      }
      // PNG puts the palette before the image data, so the search can end here.
      if (b.substr(at + 4, 4) == "IDAT") return std::nullopt;
      // A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum.
      at += 12 + size_t(length);
    }
    return std::nullopt;
  }
  if (b.size() >= 13 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) {
    const uint8_t flags = uint8_t(b[10]);
    if ((flags & 0x80) == 0) return std::nullopt;
    // The low three bits give the table size: 0 means 2 entries, 7 means 2 << 7 = 256. The table
    // starts right after the 13-byte header.
    const size_t entries = size_t(2) << (flags & 7);
    if (i >= entries || 13 + i * 3 + 3 > b.size()) return std::nullopt;
    return Rgb(b, 13 + i * 3);
  }
  return std::nullopt;
}

std::shared_ptr<fw::Picture> Keyed(fw::Picture& picture, uint32_t argb, int64_t tolerance) {
  const int64_t w = picture.Width(), h = picture.Height();
  auto out = fw::Picture::New(w, h, 32);
  const uint32_t* src = picture.Pixels();
  uint32_t* dst = out->PixelsForOverwrite();
  auto near = [&](uint32_t a, uint32_t b, int shift) {
    return std::abs(int64_t((a >> shift) & 0xFF) - int64_t((b >> shift) & 0xFF)) <= tolerance;
  };
  for (int64_t k = 0; k < w * h; ++k) {
    const uint32_t p = src[k];
    // Alpha is compared as well. With an opaque key and a tolerance of 10, alpha 0xF5 still
    // matches and 0xF4 does not.
    const bool keyed = near(p, argb, 0) && near(p, argb, 8) && near(p, argb, 16) && near(p, argb, 24);
    dst[k] = keyed ? 0u : p;
  }
  return out;
}

bool HasTransparency(fw::Picture& picture) {
  // A picture of another depth counts as opaque without its pixels being read.
  if (picture.Depth() != 32) return false;
  const uint32_t* px = picture.Pixels();
  const int64_t n = picture.Width() * picture.Height();
  for (int64_t k = 0; k < n; ++k)
    if ((px[k] >> 24) != 0xFF) return true;
  return false;
}

}  // namespace SpotTransparency
