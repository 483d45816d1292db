// Point-list fills: strokes' filled polygons and the authoring shade under spot outlines.
#include <algorithm>
#include <cmath>

#include "platform/draw/Graphics.h"
#include "room/TheRoom.h"

void TheRoom::FillPolygonMac(fw::Graphics& gr, const std::vector<int64_t>& points) {
  const size_t n = points.size() / 2;
  if (n < 3) return;
  gr.SetPenSize(1);
  int64_t minY = points[1], maxY = points[1];
  for (size_t k = 0; k < n; ++k) {
    minY = std::min(minY, points[2 * k + 1]);
    maxY = std::max(maxY, points[2 * k + 1]);
  }
  std::vector<double> cross;
  for (int64_t y = minY; y <= maxY; ++y) {
    cross.clear();
    for (size_t k = 0; k < n; ++k) {
      const int64_t x1 = points[2 * k], y1 = points[2 * k + 1];
      const int64_t x2 = points[2 * ((k + 1) % n)], y2 = points[2 * ((k + 1) % n) + 1];
      if ((y1 <= y && y < y2) || (y2 <= y && y < y1))
        cross.push_back(double(x1) + double((y - y1) * (x2 - x1)) / double(y2 - y1));
    }
    std::sort(cross.begin(), cross.end());
    for (size_t k = 0; k + 1 < cross.size(); k += 2)
      if (cross[k + 1] - cross[k] >= 0.5) gr.DrawLine(cross[k], double(y), cross[k + 1], double(y));
  }
}

void TheRoom::FillShadeMac(fw::Graphics& gr, const std::vector<int64_t>& points) {
  const size_t n = points.size() / 2;
  if (n < 3) return;
  int64_t minY = points[1], maxY = points[1];
  for (size_t k = 0; k < n; ++k) {
    minY = std::min(minY, points[2 * k + 1]);
    maxY = std::max(maxY, points[2 * k + 1]);
  }
  int64_t runL = 0, runR = 0, runTop = 0, runRows = 0;
  auto flush = [&] {
    if (runRows > 0) gr.FillRect(double(runL), double(runTop), double(runR - runL), double(runRows));
    runRows = 0;
  };
  std::vector<double> cross;
  for (int64_t y = minY; y <= maxY - 1; ++y) {
    const double s = double(y) + 0.5;
    cross.clear();
    for (size_t k = 0; k < n; ++k) {
      const double x1 = double(points[2 * k]), y1 = double(points[2 * k + 1]);
      const double x2 = double(points[2 * ((k + 1) % n)]), y2 = double(points[2 * ((k + 1) % n) + 1]);
      if ((y1 < s && s < y2) || (y2 < s && s < y1)) cross.push_back(x1 + (s - y1) * (x2 - x1) / (y2 - y1));
    }
    std::sort(cross.begin(), cross.end());
    if (cross.size() == 2) {
      const int64_t L = std::llround(cross[0]), R = std::llround(cross[1]);
      if (runRows > 0 && L == runL && R == runR) {
        ++runRows;
        continue;
      }
      if (L < R) {
        flush();
        runL = L, runR = R, runTop = y, runRows = 1;
        continue;
      }
    }
    flush();
    for (size_t k = 0; k + 1 < cross.size(); k += 2) {
      const int64_t L = std::llround(cross[k]), R = std::llround(cross[k + 1]);
      if (L < R) gr.FillRect(double(L), double(y), double(R - L), 1);
    }
  }
  flush();
}
