// Linear gradient fills of a spot's outline, kept as a picture drawn behind the spot.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/draw/Picture.h"
#include "room/model/DoorInfo.h"
#include "room/model/TheRoomModel.h"

namespace {
// Halves away from zero, as llround, without its call in the per-pixel loop.
inline int64_t Round(double v) { return v >= 0 ? int64_t(v + 0.5) : -int64_t(-v + 0.5); }
}  // namespace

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
  // The outline's crossings of each row, sorted, answer the even-odd test for the whole row
  // in one walk: a pixel is inside when an odd number of crossings lie right of it.
  std::vector<double> crossings;
  crossings.reserve(size_t(n));
  for (int64_t j = j0; j < j1; ++j) {
    const double py = double(j + minY);
    crossings.clear();
    double ppx = double(Points[size_t(2 * n - 1)]), ppy = double(Points[size_t(2 * n)]);
    for (int64_t q = 1; q <= n; ++q) {
      const double qx = double(Points[size_t(2 * q - 1)]), qy = double(Points[size_t(2 * q)]);
      if ((qy > py) != (ppy > py)) crossings.push_back((ppx - qx) * (py - qy) / (ppy - qy) + qx);
      ppx = qx;
      ppy = qy;
    }
    std::sort(crossings.begin(), crossings.end());
    size_t passed = 0;  // crossings at or left of the pixel
    uint32_t* row = px + size_t((j - j0) * pw);
    for (int64_t k = k0; k < k1; ++k) {
      const double at = double(k + minX);
      while (passed < crossings.size() && !(crossings[passed] > at)) ++passed;
      const bool in = (crossings.size() - passed) % 2 == 1;
      const double t = std::clamp((double(k) * c + double(j) * s - lo) / range, 0.0, 1.0);
      const uint32_t rr = uint32_t(r1 + Round(double(r2 - r1) * t));
      const uint32_t gg = uint32_t(g1 + Round(double(g2 - g1) * t));
      const uint32_t bb = uint32_t(b1 + Round(double(b2 - b1) * t));
      row[k - k0] = (in ? 0xFF000000u : 0u) | rr << 16 | gg << 8 | bb;
    }
  }
  mMacGradientCache = pic;
  mMacGradientOffsetX = minX + k0;
  mMacGradientOffsetY = minY + j0;
}

void DoorInfo::RefreshMacGradient() {
  if (mMacGradientActive) BuildMacGradient(mMacGradientFirst, mMacGradientSecond, mMacGradientAngleDeg);
}

namespace {
struct Argb {
  double a, r, g, b;
};
Argb Channels(int64_t c) {
  return { double((c >> 24) & 255), double((c >> 16) & 255), double((c >> 8) & 255), double(c & 255) };
}
double Lerp(double from, double to, double t) { return from + double(std::llround((to - from) * t)); }

uint32_t Compose(const Argb& c0, const Argb& e, double t, double ta, double coverage) {
  double opacity = Lerp(c0.a, e.a, ta);
  if (coverage < 1) opacity = double(std::llround(opacity * coverage));
  const double rho = c0.a >= 1 ? std::clamp(e.a / c0.a, 0.0, 1.0) : 1.0;
  const double wt = t * rho;
  const uint32_t a = uint32_t(std::clamp(opacity, 0.0, 255.0));
  auto ch = [&](double from, double to) { return uint32_t(std::clamp(Lerp(from, to, wt), 0.0, 255.0)); };
  return a << 24 | ch(c0.r, e.r) << 16 | ch(c0.g, e.g) << 8 | ch(c0.b, e.b);
}
}  // namespace

void DoorInfo::BuildMacPathGradient(int64_t centreColour, const std::vector<int64_t>& edgeColours, bool useCentre,
                                    int64_t centreX, int64_t centreY) {
  mMacGradientCache.reset();
  if (int64_t(Points.size()) - 1 < 4 || edgeColours.empty()) return;
  const int64_t n = (int64_t(Points.size()) - 1) / 2;
  auto px = [&](int64_t c) { return double(Points[size_t(2 * c - 1)]); };
  auto py = [&](int64_t c) { return double(Points[size_t(2 * c)]); };
  int64_t minX = Points[1], maxX = Points[1], minY = Points[2], maxY = Points[2];
  double sumX = 0, sumY = 0;
  for (int64_t k = 1; k <= n; ++k) {
    minX = std::min(minX, Points[size_t(2 * k - 1)]);
    maxX = std::max(maxX, Points[size_t(2 * k - 1)]);
    minY = std::min(minY, Points[size_t(2 * k)]);
    maxY = std::max(maxY, Points[size_t(2 * k)]);
    sumX += px(k);
    sumY += py(k);
  }
  const int64_t W = maxX - minX + 24, H = maxY - minY + 24;
  if (W < 1 || H < 1) return;
  // As for linear gradients, only the part over the room (and its rim) is built.
  int64_t k0 = 0, k1 = W, j0 = 0, j1 = H;
  if (parentroom && parentroom->CurrentBGWidth > 0 && parentroom->CurrentBGHeight > 0) {
    const int64_t left = x + minX - 12, top = y + minY - 12;
    k0 = std::max<int64_t>(0, -12 - left);
    j0 = std::max<int64_t>(0, -12 - top);
    k1 = std::min<int64_t>(W, parentroom->CurrentBGWidth + 12 - left);
    j1 = std::min<int64_t>(H, parentroom->CurrentBGHeight + 12 - top);
  }
  if (k1 - k0 < 1 || j1 - j0 < 1 || k1 - k0 > fw::Picture::kMaxSide || j1 - j0 > fw::Picture::kMaxSide) return;
  const double cx = useCentre ? double(centreX - x) : sumX / double(n);
  const double cy = useCentre ? double(centreY - y) : sumY / double(n);
  const Argb c0 = Channels(centreColour);
  std::vector<Argb> edges;
  for (auto c : edgeColours) edges.push_back(Channels(c));
  const bool curved = curve > 0;
  const double iw = double(std::max<int64_t>(1, W - 24)), ih = double(std::max<int64_t>(1, H - 24));
  const double m = std::min(iw, ih), f = std::min(2.0 * double(curve), 1.0);
  const double r = std::clamp(double(int64_t(m * f)), 1.0, m), v = r / 2;
  auto roundedSd = [&](double X, double Y) {
    const double hx = iw / 2, hy = ih / 2;
    const double qx = std::abs(X - hx) - hx + v, qy = std::abs(Y - hy) - hy + v;
    return std::sqrt(std::pow(std::max(qx, 0.0), 2) + std::pow(std::max(qy, 0.0), 2)) + std::min(std::max(qx, qy), 0.0) -
           v;
  };
  auto pic = fw::Picture::New(k1 - k0, j1 - j0, 32);
  uint32_t* out = pic->PixelsForOverwrite();
  const int64_t pw = k1 - k0;
  for (int64_t j = j0; j < j1; ++j) {
    for (int64_t k = k0; k < k1; ++k) {
      uint32_t pixel = 0;
      if (curved) {
        const double X = double(k - 12), Y = double(j - 12);
        bool inside = (v <= X && X <= iw - 1 - v && 0 <= Y && Y <= ih - 1) ||
                      (v <= Y && Y <= ih - 1 - v && 0 <= X && X <= iw - 1);
        if (!inside) {
          const double ax = X < v ? v : iw - 1 - v, ay = Y < v ? v : ih - 1 - v;
          inside = std::pow((X - ax) / v, 2) + std::pow((Y - ay) / v, 2) <= 1;
        }
        const double sd = roundedSd(X, Y);
        if (inside || sd < 12) {
          const double coverage = inside ? 1.0 : std::clamp(1 - sd / 12, 0.0, 1.0);
          const double t = sd <= -v ? 0 : sd >= 0 ? 1 : (v + sd) / v;
          pixel = Compose(c0, edges[0], t, t, coverage);
        }
      } else {
        const double Px = double(k + minX - 12), Py = double(j + minY - 12);
        double coverage = 0;
        if (InsideOutline(Px, Py)) {
          coverage = 1;
        } else {
          double best = 1e300;
          for (int64_t q = 1; q <= n; ++q) {
            const int64_t p = q == 1 ? n : q - 1;
            const double ex = px(q) - px(p), ey = py(q) - py(p), len2 = ex * ex + ey * ey;
            double nx = px(q), ny = py(q);
            if (len2 > 0) {
              const double s = std::clamp(((Px - px(p)) * ex + (Py - py(p)) * ey) / len2, 0.0, 1.0);
              nx = px(p) + s * ex;
              ny = py(p) + s * ey;
            }
            best = std::min(best, (Px - nx) * (Px - nx) + (Py - ny) * (Py - ny));
          }
          if (best < 144) coverage = std::clamp(1 - std::sqrt(best) / 12, 0.0, 1.0);
        }
        if (coverage > 0 || InsideOutline(Px, Py)) {
          const double dx = Px - cx, dy = Py - cy;
          if (std::sqrt(dx * dx + dy * dy) < 0.5) {
            pixel = uint32_t(c0.a) << 24 | uint32_t(c0.r) << 16 | uint32_t(c0.g) << 8 | uint32_t(c0.b);
          } else {
            double bestU = 1e300, bestS = 0;
            int64_t bestP = 0, bestQ = 0;
            for (int64_t q = 1; q <= n; ++q) {
              const int64_t p = q == 1 ? n : q - 1;
              const double ex = px(q) - px(p), ey = py(q) - py(p);
              const double den = ex * dy - ey * dx;
              if (std::abs(den) <= 0.0001) continue;
              const double s = ((cx - px(p)) * dy - (cy - py(p)) * dx) / den;
              const double u = ((cx - px(p)) * ey - (cy - py(p)) * ex) / den;
              if (s >= 0 && s <= 1 && u > 0.001 && u < bestU) {
                bestU = u;
                bestS = s;
                bestP = p;
                bestQ = q;
              }
            }
            Argb e = edges[0];
            double t = 1;
            if (bestQ > 0) {
              t = std::clamp(1 / bestU, 0.0, 1.0);
              const auto& ca = edges[size_t((bestP - 1) % int64_t(edges.size()))];
              const auto& cb = edges[size_t((bestQ - 1) % int64_t(edges.size()))];
              e = { Lerp(ca.a, cb.a, bestS), Lerp(ca.r, cb.r, bestS), Lerp(ca.g, cb.g, bestS), Lerp(ca.b, cb.b, bestS) };
            }
            pixel = Compose(c0, e, t, t * t, coverage);
          }
        }
      }
      out[size_t((j - j0) * pw + (k - k0))] = pixel;
    }
  }
  mMacGradientCache = pic;
  mMacGradientOffsetX = minX - 12 + k0;
  mMacGradientOffsetY = minY - 12 + j0;
}
