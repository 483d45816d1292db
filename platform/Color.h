#pragma once
// The framework's colour: red, green, blue and a top byte of transparency
// (0 opaque, 255 clear). Other encodings the program meets convert here, in one place.
#include <cstdint>

namespace fw {

struct Color {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 0;  // transparency: 0 opaque, 255 fully clear

  static constexpr Color RGB(int r, int g, int b, int transparency = 0) {
    return Color{clamp(r), clamp(g), clamp(b), clamp(transparency)};
  }
  // 0xTTRRGGBB, the framework's integer form (top byte transparency).
  static constexpr Color FromInteger(uint32_t v) {
    return Color{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)};
  }
  constexpr uint32_t ToInteger() const {
    return uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
  }
  constexpr bool operator==(const Color&) const = default;

private:
  static constexpr uint8_t clamp(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }
};

}  // namespace fw
