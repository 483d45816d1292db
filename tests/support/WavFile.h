#pragma once
// A mono 16-bit PCM WAV file of a 440 Hz tone, made at test time.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace kc_test {

inline void WriteToneWav(const std::filesystem::path& path, double seconds) {
  const uint32_t rate = 8000, samples = uint32_t(rate * seconds), bytes = samples * 2;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) f.put(char(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { f.put(char(v)); f.put(char(v >> 8)); };
  f << "RIFF";
  u32(36 + bytes);
  f << "WAVEfmt ";
  u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
  f << "data";
  u32(bytes);
  for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(int16_t(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
}

}  // namespace kc_test
