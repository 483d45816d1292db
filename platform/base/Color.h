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

  // 0xAARRGGBB with opacity in the top byte (255 opaque): stored colours and packed
  // pixels. Moving between the two forms inverts the top byte.
  static constexpr Color FromARGB(uint32_t argb) {
    return Color{uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(255 - (argb >> 24))};
  }
  constexpr uint32_t ToARGB() const {
    return uint32_t(Opacity()) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
  }
  // A colour given with an opacity byte (255 opaque) instead of a transparency.
  static constexpr Color WithOpacity(int r, int g, int b, int opacity) {
    return RGB(r, g, b, 255 - clamp(opacity));
  }
  constexpr uint8_t Opacity() const { return uint8_t(255 - alpha); }
  // The same colour, fully opaque.
  constexpr Color Opaque() const { return Color{red, green, blue, 0}; }

  // Mask pictures are grey: the red byte is the pixel's transparency (black shows,
  // white is clear, grey partly); mask pixels themselves are written opaque.
  static constexpr Color MaskLevel(int transparency) {
    return RGB(transparency, transparency, transparency, 0);
  }
  constexpr uint8_t MaskTransparency() const { return red; }

  // A drawing surface's overall transparency in percent (0 opaque, 100 invisible) as a
  // 0..1 opacity factor; out-of-range values are held at the ends.
  static constexpr double PercentToOpacity(double percent) {
    return percent <= 0 ? 1.0 : percent >= 100 ? 0.0 : 1.0 - percent / 100.0;
  }
  // A picture's opacity (0 invisible .. 1 opaque) as a transparency byte, truncated.
  static constexpr uint8_t OpacityToTransparency(double opacity) {
    return opacity >= 1 ? 0 : opacity <= 0 ? 255 : uint8_t(255 - int(opacity * 255.0));
  }

private:
  static constexpr uint8_t clamp(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }
};

}  // namespace fw
