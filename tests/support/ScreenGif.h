#pragma once
// A GIF whose logical screen is that size and holds one black pixel at its corner: a few
// dozen bytes that the picture reader turns into the whole screen.
#include <cstdint>
#include <string>

namespace kc_test {

inline std::string ScreenGif(uint16_t width, uint16_t height) {
  std::string g = "GIF89a";
  for (uint16_t v : {width, height}) g += {char(v & 0xFF), char(v >> 8)};
  g += std::string("\x80\0\0", 3);                              // a global table of two colours
  g += std::string("\0\0\0\xFF\xFF\xFF", 6);
  g += std::string("\x2C\0\0\0\0\x01\0\x01\0\0", 10);          // a 1 x 1 image at the corner
  g += std::string("\x02\x02\x44\x01\0\x3B", 6);               // clear, index 0, end; the trailer
  return g;
}

}  // namespace kc_test
