/*
 * Turns plain numbers into zoom steps, a fit factor and a least window size; it keeps no state, so
 * calls need no order.
 */
#include "mainwindow/fit/RoomFit.h"

#include <algorithm>
#include <cmath>

namespace RoomFit {
namespace {
float hundredths(float v) { return float(std::round(double(v) * 100.0) / 100.0); }
}  // namespace

std::optional<float> ZoomLarger(float zoom) {
  if (!(zoom < kMaxZoom)) return std::nullopt;
  float z = hundredths(zoom + kStep);
  // From 1.96 a step gives 2.01, which becomes exactly 2.0 here.
  if (z >= 1.999999f && z <= 2.01f) z = 2.0f;
  return z;
}

std::optional<float> ZoomSmaller(float zoom) {
  if (!(zoom > kMinZoom)) return std::nullopt;
  float z = hundredths(zoom - kStep);
  if (z <= kMinZoom) z = kMinZoom;
  return z;
}

double FitFactor(double availW, double availH, double picW, double picH) {
  double f = std::min(availW / picW, availH / picH);
  // Cutting down instead of rounding keeps the picture from outgrowing the area: 1.666 becomes
  // 1.66, not 1.67.
  f = std::floor(f * 100.0) / 100.0;
  return std::clamp(f, kMinFit, kMaxFit);
}

std::optional<MinSize> FitMinimums(int64_t displayW, int64_t displayH, double zoom, int64_t barHeight,
                                   int64_t screenW, int64_t screenH) {
  if (!(zoom > 0)) return std::nullopt;
  const double roomW = double(displayW) / zoom, roomH = double(displayH) / zoom;
  if (!(roomW > 0) || !(roomH > 0)) return std::nullopt;
  MinSize m;
  m.width = int64_t(std::ceil(kMinFit * roomW) + 2);
  m.height = int64_t(std::ceil(kMinFit * roomH) + 2 + double(barHeight));
  if (screenW > 0) m.width = std::min(m.width, screenW);
  if (screenH > 0) m.height = std::min(m.height, screenH);
  // The floor comes after the screen limit and so wins: a screen 100 wide still gives 150.
  m.width = std::max<int64_t>(m.width, 150);
  m.height = std::max<int64_t>(m.height, 200);
  return m;
}

}  // namespace RoomFit
