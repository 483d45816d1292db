// The pixel encoders of the classic formats.
#include <array>

#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "props/PropM.h"

namespace PropM {

namespace {
// v (0..255) to max (63, 31, 3), rounded to nearest: (v × max + 127) / 255, by table.
template <uint32_t max>
constexpr std::array<uint8_t, 256> reduction() {
  std::array<uint8_t, 256> t{};
  // Adding 127 rounds to nearest: 128 on the 63 scale is (8064 + 127) / 255 = 32, where plain
  // division gives 31.
  for (uint32_t v = 0; v < 256; ++v) t[v] = uint8_t((v * max + 127) / 255);
  return t;
}
constexpr std::array<uint8_t, 256> kTo6 = reduction<63>(), kTo5 = reduction<31>(), kTo2 = reduction<3>();
// Any max other than 63 or 31 falls to the two-bit table. v indexes the table unchecked, so it
// must not exceed 255.
inline uint32_t reduce(uint32_t v, uint32_t max) { return max == 63 ? kTo6[v] : max == 31 ? kTo5[v] : kTo2[v]; }

struct Channels {
  uint32_t r, g, b, a;
};
inline Channels split(uint32_t v) { return Channels{v >> 16 & 255, v >> 8 & 255, v & 255, v >> 24}; }

// Pack must return 40 bits with the left pixel in the upper 20. The 968 pairs of five bytes make
// the 4840 bytes that the decoder insists on.
template <typename Pack>
std::string pairs(MyPicture& p, Pack pack) {
  std::string out(4840, '\0');
  p.StartRGBSurface(1);
  // What Pixel reads, for all 1936 pixels at once.
  const std::vector<uint32_t> px = p.PixelValues(44, 44);
  size_t at = 0;
  for (int64_t y = 0; y < 44; ++y)
    for (int64_t x = 0; x < 44; x += 2) {
      Channels c1 = split(px[size_t(y * 44 + x)]);
      Channels c2 = split(px[size_t(y * 44 + x + 1)]);
      uint64_t bits = pack(c1, c2);
      char* o = out.data() + at;
      // Most significant byte first on any machine, as unpackGroups reads them.
      o[0] = char(bits >> 32), o[1] = char(bits >> 24), o[2] = char(bits >> 16), o[3] = char(bits >> 8), o[4] = char(bits);
      at += 5;
    }
  p.EndRGBSurface();
  return out;
}
}  // namespace

// Opaque red beside clear black packs to FC 00 30 00 00. Opacity keeps only four levels: 128 is
// stored as 2 and decodes to 170.
std::string propencode20BIT(MyPicture& p) {
  return pairs(p, [](const Channels& a, const Channels& b) {
    return uint64_t(reduce(a.r, 63)) << 34 | uint64_t(reduce(a.g, 63)) << 28 | uint64_t(reduce(a.b, 63)) << 22 |
           uint64_t(reduce(a.a, 3)) << 20 | uint64_t(reduce(b.r, 63)) << 14 | uint64_t(reduce(b.g, 63)) << 8 |
           uint64_t(reduce(b.b, 63)) << 2 | uint64_t(reduce(b.a, 3));
  });
}

// Five bits for each channel, so opacity survives better than in the 6-6-6-2 form: 128 is stored
// as 16 and decodes to 131.
std::string propencodeS20BIT(MyPicture& p) {
  return pairs(p, [](const Channels& a, const Channels& b) {
    return uint64_t(reduce(a.r, 31)) << 35 | uint64_t(reduce(a.g, 31)) << 30 | uint64_t(reduce(a.b, 31)) << 25 |
           uint64_t(reduce(a.a, 31)) << 20 | uint64_t(reduce(b.r, 31)) << 15 | uint64_t(reduce(b.g, 31)) << 10 |
           uint64_t(reduce(b.b, 31)) << 5 | uint64_t(reduce(b.a, 31));
  });
}

// Takes the picture's own size, yet DecodePropData accepts only 7744 bytes, so only 44 × 44 pixels
// can be read back. Pixels beyond the native picture stay zero, which is clear.
std::string propencode32BIT(MyPicture& p) {
  if (!p.mNativePic || p.Width < 1 || p.Height < 1) return {};
  std::string out(size_t(p.Width * p.Height * 4), '\0');
  int64_t nw = p.mNativePic->Width(), nh = p.mNativePic->Height();
  const uint32_t* px = p.mNativePic->Pixels();
  for (int64_t y = 0; y < std::min(p.Height, nh); ++y)
    for (int64_t x = 0; x < std::min(p.Width, nw); ++x) {
      uint32_t w = px[y * nw + x];
      char* o = out.data() + 4 * (y * p.Width + x);
      o[0] = char(w >> 16), o[1] = char(w >> 8), o[2] = char(w), o[3] = char(w >> 24);
    }
  return out;
}

// Each run is a byte with the clear pixels to skip in its high half and the count of colours in
// its low half, then the colour indexes. A row of 20 clear and 24 coloured pixels becomes F0, 5F
// with 15 indexes, and 09 with 9.
std::string propencode8BIT(MyPicture& p) {
  std::string out;
  p.StartRGBSurface(1);
  const std::vector<uint32_t> px = p.PixelValues(44, 44);
  MyColor colour;
  for (int64_t y = 0; y < 44; ++y) {
    uint32_t s = 0, n = 0;
    std::string pending;
    auto flush = [&] {
      out.push_back(char(s * 16 + n));
      out += pending;
      pending.clear();
    };
    for (int64_t x = 0; x < 44; ++x) {
      colour.SetValue(px[size_t(y * 44 + x)]);
      int64_t index = nearest8bitindex(colour);
      if (index < 0) {
        // A run holds its clear pixels before its colours, so a clear pixel after a colour closes
        // the run and counts as the first of the next.
        if (n == 0) {
          ++s;
        } else {
          flush();
          s = 1, n = 0;
        }
      } else {
        pending.push_back(char(index));
        ++n;
      }
      // Neither half of the byte can exceed 15, and no run may cross a row, because Decode8bitProp
      // starts each row at column 0.
      if (n == 15 || s == 15 || x == 43) {
        flush();
        s = 0, n = 0;
      }
    }
  }
  p.EndRGBSurface();
  return out;
}

}  // namespace PropM
