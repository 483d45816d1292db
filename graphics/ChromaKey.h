#pragma once
// Chroma keying of one picture: pixels near a key colour become transparent black, a
// feather band beyond them fades out, the rest stays. A key with a colour of its own
// (chroma 24 or more) is matched by hue angle, a grey, white or black one by the largest
// channel difference. Pure functions: no state, no window.
#include <cstdint>
#include <memory>

class MyPicture;

namespace ChromaKey {

// Key chroma from which hue mode holds; in hue mode a pixel below it never matches.
inline constexpr int64_t kChromaFloor = 24;
// Hue mode measures tolerance and feather in these degrees a slider unit.
inline constexpr double kDegreesPerUnit = 0.9;

// The hue of (r, g, b) in degrees, 0 up to 360; max is the largest channel (only used to
// tell which one it is) and delta, above 0, max minus the smallest. Ties go red, then green.
// Inline: the keying pass calls it once a coloured pixel.
inline double HueDeg(int64_t r, int64_t g, int64_t b, int64_t max, int64_t delta) {
  double h;
  if (max == r) h = double(g - b) / double(delta) * 60.0;
  else if (max == g) h = double(b - r) / double(delta) * 60.0 + 120.0;
  else h = double(r - g) / double(delta) * 60.0 + 240.0;
  return h < 0 ? h + 360.0 : h;
}

// A keyed copy of source (its mask, if any, folded into the alpha); source itself when
// it is nil or has a side of 0. Negative tolerance and feather count as 0.
std::shared_ptr<MyPicture> BakeChromaKey(const std::shared_ptr<MyPicture>& source, int64_t keyR, int64_t keyG,
                                         int64_t keyB, int64_t tolerance, int64_t feather);

}  // namespace ChromaKey
