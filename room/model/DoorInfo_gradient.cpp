// Linear gradient fills of a spot's outline, kept as a picture drawn behind the spot.
#include <algorithm>
#include <cmath>

#include "platform/draw/Picture.h"
#include "room/model/DoorInfo.h"
#include "room/model/TheRoomModel.h"

bool DoorInfo::InsideOutline(double px, double py) const {
  const int64_t n = (int64_t(Points.size()) - 1) / 2;
  bool inside = false;
  double ppx = double(Points[size_t(2 * n - 1)]), ppy = double(Points[size_t(2 * n)]);
  for (int64_t q = 1; q <= n; ++q) {
    const double qx = double(Points[size_t(2 * q - 1)]), qy = double(Points[size_t(2 * q)]);
    if ((qy > py) != (ppy > py) && (ppx - qx) * (py - qy) / (ppy - qy) + qx > px) inside = !inside;
    ppx = qx;
    ppy = qy;
  }
  return inside;
}

void DoorInfo::BuildMacGradient(int64_t first, int64_t second, int64_t angleDeg) {
  mMacGradientCache.reset();
  mMacGradientFirst = first;
  mMacGradientSecond = second;
  mMacGradientAngleDeg = angleDeg;
  mMacGradientActive = true;
  if (int64_t(Points.size()) - 1 < 4) return;
  const int64_t n = (int64_t(Points.size()) - 1) / 2;
  int64_t minX = Points[1], maxX = Points[1], minY = Points[2], maxY = Points[2];
  for (int64_t k = 1; k <= n; ++k) {
    minX = std::min(minX, Points[size_t(2 * k - 1)]);
    maxX = std::max(maxX, Points[size_t(2 * k - 1)]);
    minY = std::min(minY, Points[size_t(2 * k)]);
    maxY = std::max(maxY, Points[size_t(2 * k)]);
  }
  const int64_t w = maxX - minX, h = maxY - minY;
  if (w < 1 || h < 1) return;
  // Only the part of the box over the room (with a 12-pixel rim) is built: an outline a
  // script or server makes huge would otherwise cost gigabytes and minutes on the loop.
  int64_t k0 = 0, k1 = w, j0 = 0, j1 = h;
  if (parentroom && parentroom->CurrentBGWidth > 0 && parentroom->CurrentBGHeight > 0) {
    const int64_t left = x + minX, top = y + minY;
    k0 = std::max<int64_t>(0, -12 - left);
    j0 = std::max<int64_t>(0, -12 - top);
    k1 = std::min<int64_t>(w, parentroom->CurrentBGWidth + 12 - left);
    j1 = std::min<int64_t>(h, parentroom->CurrentBGHeight + 12 - top);
  }
  if (k1 - k0 < 1 || j1 - j0 < 1 || k1 - k0 > fw::Picture::kMaxSide || j1 - j0 > fw::Picture::kMaxSide) return;
  const int64_t r1 = (first >> 16) & 255, g1 = (first >> 8) & 255, b1 = first & 255;
  const int64_t r2 = (second >> 16) & 255, g2 = (second >> 8) & 255, b2 = second & 255;
  const double a = double(angleDeg) * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
  const double ends[4] = { 0, double(w) * c, double(h) * s, double(w) * c + double(h) * s };
  const double lo = *std::min_element(ends, ends + 4), hi = *std::max_element(ends, ends + 4);
  const double range = std::max(hi - lo, 0.0001);
  auto pic = fw::Picture::New(k1 - k0, j1 - j0, 32);
  uint32_t* px = pic->PixelsForOverwrite();
  const int64_t pw = k1 - k0;
  for (int64_t j = j0; j < j1; ++j) {
    for (int64_t k = k0; k < k1; ++k) {
      const double t = std::clamp((double(k) * c + double(j) * s - lo) / range, 0.0, 1.0);
      const uint32_t rr = uint32_t(r1 + std::llround(double(r2 - r1) * t));
      const uint32_t gg = uint32_t(g1 + std::llround(double(g2 - g1) * t));
      const uint32_t bb = uint32_t(b1 + std::llround(double(b2 - b1) * t));
      const bool in = InsideOutline(double(k + minX), double(j + minY));
      px[size_t((j - j0) * pw + (k - k0))] = (in ? 0xFF000000u : 0u) | rr << 16 | gg << 8 | bb;
    }
  }
  mMacGradientCache = pic;
  mMacGradientOffsetX = minX + k0;
  mMacGradientOffsetY = minY + j0;
}

void DoorInfo::RefreshMacGradient() {
  if (mMacGradientActive) BuildMacGradient(mMacGradientFirst, mMacGradientSecond, mMacGradientAngleDeg);
}
