#pragma once
// GIF files written by the tests themselves: solid frames of a 4-colour global palette,
// coded with a clear code every two pixels so that codes stay 3 bits wide.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace giftest {

// Palette: 0 red, 1 green, 2 blue, 3 white.
inline const uint32_t kColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

struct Frame {
  int colour = 0;
  int delay = 10;       // hundredths
  bool control = true;  // with a graphic control extension
};

inline std::string ImageData(int w, int h, int colour) {
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  auto put = [&](uint32_t code) {
    acc |= code << bits;
    bits += 3;
    while (bits >= 8) {
      out.push_back(char(acc & 255));
      acc >>= 8;
      bits -= 8;
    }
  };
  int n = w * h;
  for (int i = 0; i < n; ++i) {
    if (i % 2 == 0) put(4);  // clear
    put(uint32_t(colour));
  }
  put(5);  // end
  if (bits) out.push_back(char(acc & 255));
  std::string blocks;
  blocks.push_back(2);  // LZW minimum code size
  for (size_t at = 0; at < out.size(); at += 255) {
    std::string part = out.substr(at, 255);
    blocks.push_back(char(part.size()));
    blocks += part;
  }
  blocks.push_back(0);
  return blocks;
}

inline std::string Bytes(int w, int h, const std::vector<Frame>& frames, bool loop = true) {
  std::string s = "GIF89a";
  auto u16 = [&](int v) {
    s.push_back(char(v & 255));
    s.push_back(char((v >> 8) & 255));
  };
  u16(w);
  u16(h);
  s.push_back(char(0x81));  // global table of 4 entries
  s.push_back(0);
  s.push_back(0);
  for (uint32_t c : kColours) {
    s.push_back(char((c >> 16) & 255));
    s.push_back(char((c >> 8) & 255));
    s.push_back(char(c & 255));
  }
  if (loop) {
    s += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  }
  for (const Frame& f : frames) {
    if (f.control) {
      s += std::string("\x21\xF9\x04\x00", 4);
      u16(f.delay);
      s.push_back(0);
      s.push_back(0);
    }
    s.push_back(0x2C);
    u16(0);
    u16(0);
    u16(w);
    u16(h);
    s.push_back(0);
    s += ImageData(w, h, f.colour);
  }
  s.push_back(0x3B);
  return s;
}

inline std::string Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

}  // namespace giftest
