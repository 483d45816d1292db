#include <algorithm>
#include <cmath>

#include "core/Strings.h"
#include "windows/layouthelper/LayoutPins.h"

namespace LayoutPins {

void ChosenPins(const std::vector<int64_t>& pinsX, const std::vector<int64_t>& pinsY,
                const std::vector<bool>& rowSelected, std::vector<int64_t>& xs, std::vector<int64_t>& ys) {
  const bool anySelected = std::find(rowSelected.begin(), rowSelected.end(), true) != rowSelected.end();
  const size_t n = std::min(pinsX.size(), pinsY.size());
  for (size_t k = 0; k < n; ++k) {
    if (anySelected && !(k < rowSelected.size() && rowSelected[k])) continue;
    if (!xs.empty() && xs.back() == pinsX[k] && ys.back() == pinsY[k]) continue;
    xs.push_back(pinsX[k]);
    ys.push_back(pinsY[k]);
  }
  if (xs.size() >= 3 && xs.back() == xs.front() && ys.back() == ys.front()) {
    xs.pop_back();
    ys.pop_back();
  }
}

Outline PinsOutline(const std::vector<int64_t>& xs, const std::vector<int64_t>& ys) {
  const size_t n = std::min(xs.size(), ys.size());
  if (n < 2 || n > 64) return {{}, Strings::layoutPinsFew()};
  const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.begin() + long(n));
  const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.begin() + long(n));
  if (*maxX - *minX < 4 || *maxY - *minY < 4) return {{}, Strings::layoutPinsSmall()};
  if (n == 2) return {{*minX, *minY, *maxX, *minY, *maxX, *maxY, *minX, *maxY}, {}};
  double twiceArea = 0;
  for (size_t k = 0; k < n; ++k) {
    const size_t j = (k + 1) % n;
    twiceArea += double(xs[k]) * double(ys[j]) - double(xs[j]) * double(ys[k]);
  }
  if (std::fabs(twiceArea) < 32) return {{}, Strings::layoutPinsSmall()};
  if (PinsCross(xs, ys)) return {{}, Strings::layoutPinsCross()};
  Outline out;
  for (size_t k = 0; k < n; ++k) {
    out.points.push_back(xs[k]);
    out.points.push_back(ys[k]);
  }
  return out;
}

bool PinsCross(const std::vector<int64_t>& xs, const std::vector<int64_t>& ys) {
  const size_t n = std::min(xs.size(), ys.size());
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      if ((i + 1) % n == j || (j + 1) % n == i) continue;
      const size_t a = (i + 1) % n, b = (j + 1) % n;
      if (SegsMeet(xs[i], ys[i], xs[a], ys[a], xs[j], ys[j], xs[b], ys[b])) return true;
    }
  return false;
}

bool SegsMeet(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3, int64_t x4, int64_t y4) {
  const int64_t o1 = Orient(x1, y1, x2, y2, x3, y3), o2 = Orient(x1, y1, x2, y2, x4, y4);
  const int64_t o3 = Orient(x3, y3, x4, y4, x1, y1), o4 = Orient(x3, y3, x4, y4, x2, y2);
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  return (o1 == 0 && OnSeg(x1, y1, x2, y2, x3, y3)) || (o2 == 0 && OnSeg(x1, y1, x2, y2, x4, y4)) ||
         (o3 == 0 && OnSeg(x3, y3, x4, y4, x1, y1)) || (o4 == 0 && OnSeg(x3, y3, x4, y4, x2, y2));
}

bool OnSeg(int64_t px, int64_t py, int64_t qx, int64_t qy, int64_t rx, int64_t ry) {
  return double(std::min(px, qx)) <= double(rx) && double(rx) <= double(std::max(px, qx)) &&
         double(std::min(py, qy)) <= double(ry) && double(ry) <= double(std::max(py, qy));
}

int64_t Orient(int64_t px, int64_t py, int64_t qx, int64_t qy, int64_t rx, int64_t ry) {
  const double c = double(qx - px) * double(ry - py) - double(qy - py) * double(rx - px);
  return c > 0 ? 1 : c < 0 ? -1 : 0;
}

}  // namespace LayoutPins
