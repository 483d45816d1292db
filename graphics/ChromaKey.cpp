/*
 * Makes a keyed copy of a picture in one pass over its pixels. BakeChromaKey reads the source
 * through pane_copy, gets a result buffer of its own and picks a distance by the key's chroma: hue
 * angle or largest channel difference. keyPass then chooses the loop with or without mask folding,
 * and keyWords compares each distance with the limits. Tolerance and feather must be in the same
 * unit as the distance passed along with them.
 */
#include "graphics/ChromaKey.h"

#include <algorithm>
#include <cmath>

#include "graphics/PaneCopy.h"

namespace ChromaKey {

namespace {

// The hot loop, one read and at most one write a pixel; the distance is the only part
// that differs between the two modes.
template <bool kMasked, class Distance>
void keyWords(const pane_copy::Source& s, uint32_t* out, double tol, double fth, Distance distance) {
  const bool feathered = fth > 0;
  const double outer = tol + fth;
  const uint32_t* words = s.words;
  for (int64_t i = 0, n = s.width * s.height; i < n; ++i) {
    const uint32_t p = kMasked ? s.At(i) : words[i];
    const int R = int(p >> 16 & 255), G = int(p >> 8 & 255), B = int(p & 255);
    const double d = distance(R, G, B);
    if (d <= tol) {
      out[i] = 0;
    } else if (feathered && d <= outer) {
      // Runs from just above 0 at the tolerance to 1 at the outer edge, so the fade meets the
      // untouched pixels without a step. With tolerance 10, feather 20 and distance 15 it is 0.25,
      // and alpha 200 becomes 50.
      const double t = (d - tol) / fth;
      int64_t a = int64_t(double(p >> 24) * t);
      a = std::clamp<int64_t>(a, 0, 255);
      out[i] = uint32_t(a) << 24 | (p & 0xFFFFFFu);
    } else {
      out[i] = p;
    }
  }
}

// A mask to fold in is rare: the common case reads the words straight.
template <class Distance>
void keyPass(const pane_copy::Source& s, uint32_t* out, double tol, double fth, Distance distance) {
  if (s.levels) keyWords<true>(s, out, tol, fth, distance);
  else keyWords<false>(s, out, tol, fth, distance);
}

}  // namespace

std::shared_ptr<MyPicture> BakeChromaKey(const std::shared_ptr<MyPicture>& source, int64_t keyR, int64_t keyG,
                                         int64_t keyB, int64_t tolerance, int64_t feather) {
  if (!source || source->Width == 0 || source->Height == 0) return source;
  const pane_copy::Source s = pane_copy::Read(*source);
  uint32_t* out = nullptr;
  auto result = pane_copy::NewResult(*source, s, out);
  if (!out) return result;
  tolerance = std::max<int64_t>(tolerance, 0);
  feather = std::max<int64_t>(feather, 0);
  const int64_t keyMax = std::max({keyR, keyG, keyB}), keyMin = std::min({keyR, keyG, keyB});
  const int64_t keyChroma = keyMax - keyMin;
  if (keyChroma >= kChromaFloor) {
    const double keyHue = HueDeg(keyR, keyG, keyB, keyMax, keyChroma);
    keyPass(s, out, double(tolerance) * kDegreesPerUnit, double(feather) * kDegreesPerUnit, [keyHue](int R, int G, int B) {
      const int pMax = std::max({R, G, B}), pMin = std::min({R, G, B});
      // The hue of a nearly grey pixel swings with tiny channel changes, so it gets a distance far
      // outside ordinary limits and is kept.
      if (pMax - pMin < kChromaFloor) return 1000000.0;
      double d = std::fabs(HueDeg(R, G, B, pMax, pMax - pMin) - keyHue);
      // Hue is a circle: 350 and 10 degrees differ by 340 one way but only 20 the other.
      return d > 180.0 ? 360.0 - d : d;
    });
  } else {
    const int kr = int(keyR), kg = int(keyG), kb = int(keyB);
    keyPass(s, out, double(tolerance), double(feather), [kr, kg, kb](int R, int G, int B) {
      return double(std::max({std::abs(R - kr), std::abs(G - kg), std::abs(B - kb)}));
    });
  }
  return result;
}

}  // namespace ChromaKey
