#pragma once
// Chat text without a place to break, by shape, its letters from a seeded sequence: each
// text is new to every cache of widths, as a chat line from someone is.
#include <cstdint>
#include <string>

namespace kc_test {

inline constexpr int kUnbrokenShapes = 4;
inline constexpr const char* kUnbrokenShapeNames[kUnbrokenShapes] = { "one word", "emoji side by side",
                                                                      "Hebrew and Latin in turn", "combining marks" };

// At least `bytes` bytes of one run of a shape: 0 Latin letters, 1 emoji outside the
// program's picture table side by side, 2 Hebrew and Latin letters in turn, 3 Latin letters
// each under a combining mark.
inline std::string UnbrokenRun(int shape, size_t bytes, uint32_t seed) {
  static const char* const kEmoji[] = { "\xF0\x9F\x91\xA9", "\xF0\x9F\x91\xA8", "\xF0\x9F\x91\xA7", "\xF0\x9F\x91\xA6",
                                        "\xF0\x9F\x8C\xB3", "\xF0\x9F\x8D\x8E", "\xF0\x9F\x9A\x80", "\xF0\x9F\x8E\xB8" };
  uint32_t r = seed * 2654435761u + 1;
  auto next = [&r](uint32_t n) {
    r = r * 1103515245u + 12345u;
    return (r >> 16) % n;
  };
  std::string t;
  while (t.size() < bytes) {
    if (shape == 0) t += char('a' + next(26));
    else if (shape == 1) t += kEmoji[next(8)];
    else if (shape == 2) t += "\xD7", t += char(0x90 + next(27)), t += char('a' + next(26));
    else t += char('a' + next(26)), t += "\xCC", t += char(0x80 + next(32));
  }
  return t;
}

}  // namespace kc_test
