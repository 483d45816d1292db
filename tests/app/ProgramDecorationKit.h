#pragma once
// Decoration pictures for the program tests: a solid PNG, and the id the store gives bytes.
#include <cstdint>
#include <string>

#include "platform/data/Digest.h"
#include "platform/draw/Picture.h"

namespace kc_app_test {

inline std::string SolidPng(int w, int h, uint32_t rgb) {
  auto p = fw::Picture::New(w, h, 32);
  uint32_t* px = p->PixelsForOverwrite();
  for (int i = 0; i < w * h; ++i) px[i] = 0xFF000000u | rgb;
  return p->ToData(fw::Picture::FormatPNG).ToString();
}

// The first four bytes of the MD5 digest, big-endian, the top bit cleared, 1 for 0.
inline int64_t DecorationIdOf(const std::string& bytes) {
  const std::string d = fw::Digest::MD5(bytes);
  const uint32_t v = uint32_t(uint8_t(d[0])) << 24 | uint32_t(uint8_t(d[1])) << 16 | uint32_t(uint8_t(d[2])) << 8 |
                     uint32_t(uint8_t(d[3]));
  const int64_t id = int64_t(v & 0x7FFFFFFF);
  return id == 0 ? 1 : id;
}

}  // namespace kc_app_test
