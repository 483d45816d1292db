#pragma once
// The key stream of the stored directory page: a 32-bit linear congruential generator
// started at the seed, advanced once per byte; the top byte of each new state is XORed
// into the byte. The same call scrambles (when the build stores the page) and unscrambles
// (when the window makes it). Header only: the build's packing tool uses it too.
#include <cstdint>
#include <string>

namespace DirectoryPage {

constexpr uint32_t kMultiplier = 1664525u;
constexpr uint32_t kIncrement = 1013904223u;

inline void Scramble(std::string& bytes, uint32_t seed) {
  uint32_t state = seed;
  for (char& c : bytes) {
    state = state * kMultiplier + kIncrement;
    c = char(uint8_t(c) ^ uint8_t(state >> 24));
  }
}

}  // namespace DirectoryPage
