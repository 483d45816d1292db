#pragma once
// Animated PNG files made at test time: stored-deflate frame data from PngBuild, the
// animation's chunks written around it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/PngBuild.h"

namespace apngtest {

inline uint32_t BE(std::string_view b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint8_t(b[at + 3]);
}

// The IDAT data of a still PNG of w × h pixels of one RGBA colour.
inline std::string FrameData(int w, int h, uint32_t rgba) {
  std::string px;
  for (int i = 0; i < w * h; ++i)
    for (int s : {24, 16, 8, 0}) px += char((rgba >> s) & 255);
  std::string png = PngBuild::BuildPNG(px, w, h);
  size_t pos = 8;
  while (pos + 8 <= png.size()) {
    uint32_t len = BE(png, pos);
    if (png.compare(pos + 4, 4, "IDAT") == 0) return png.substr(pos + 8, len);
    pos += 12 + len;
  }
  return {};
}

inline std::string U32(uint32_t v) {
  std::string o;
  PngBuild::WriteUInt32BE(o, v);
  return o;
}
inline std::string U16(uint16_t v) { return std::string{char(v >> 8), char(v & 255)}; }

struct Frame {
  int w, h, x, y;
  uint32_t rgba;
  uint16_t num = 10, den = 100;
  uint8_t dispose = 0, blend = 0;
};

// Canvas w × h; the first frame is the default image (fcTL before IDAT) unless idatFirst.
inline std::string Apng(int cw, int ch, const std::vector<Frame>& frames, uint32_t plays = 0, bool idatFirst = false) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  PngBuild::WriteChunk(out, "IHDR", U32(uint32_t(cw)) + U32(uint32_t(ch)) + std::string("\x08\x06\x00\x00\x00", 5));
  PngBuild::WriteChunk(out, "acTL", U32(uint32_t(frames.size())) + U32(plays));
  if (idatFirst) PngBuild::WriteChunk(out, "IDAT", FrameData(cw, ch, 0x000000FFu));
  uint32_t seq = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    PngBuild::WriteChunk(out, "fcTL",
                         U32(seq++) + U32(uint32_t(f.w)) + U32(uint32_t(f.h)) + U32(uint32_t(f.x)) + U32(uint32_t(f.y)) +
                             U16(f.num) + U16(f.den) + char(f.dispose) + char(f.blend));
    std::string data = FrameData(f.w, f.h, f.rgba);
    if (i == 0 && !idatFirst) {
      // The default image over two IDAT chunks.
      PngBuild::WriteChunk(out, "IDAT", data.substr(0, data.size() / 2));
      PngBuild::WriteChunk(out, "IDAT", data.substr(data.size() / 2));
    } else {
      PngBuild::WriteChunk(out, "fdAT", U32(seq++) + data);
    }
  }
  PngBuild::WriteChunk(out, "IEND", "");
  return out;
}

}  // namespace apngtest
