// Point-list fills: strokes' filled polygons and the authoring shade under spot outlines.
#include <algorithm>
#include <cmath>

#include "platform/draw/Graphics.h"
#include "room/TheRoom.h"

namespace {

// The rows a fill may show on the surface: those that meet its clip, a row to spare on each
// side. A point list may reach far past the room; rows out there are never seen, and walking
// them cost a frame seconds.
void VisibleRows(const fw::Graphics::Rect& clip, int64_t& minY, int64_t& maxY) {
  const double top = std::floor(clip.y) - 1, bottom = std::ceil(clip.y + clip.height) + 1;
  if (double(minY) < top) minY = int64_t(top);
  if (double(maxY) > bottom) maxY = int64_t(bottom);
}

}  // namespace

void TheRoom::FillPolygonMac(fw::Graphics& gr, const std::vector<int64_t>& points) {
  const size_t n = points.size() / 2;
  if (n < 3) return;
  gr.SetPenSize(1);
  int64_t minY = points[1], maxY = points[1];
  for (size_t k = 0; k < n; ++k) {
    minY = std::min(minY, points[2 * k + 1]);
    maxY = std::max(maxY, points[2 * k + 1]);
  }
  const fw::Graphics::Rect clip = gr.ClipBounds();
  VisibleRows(clip, minY, maxY);
  // Spans are drawn from a column to spare on each side of the clip at most: what lies past
  // it never shows, and the surface's own coordinates do not reach that far.
  const double leftmost = std::floor(clip.x) - 1, rightmost = std::ceil(clip.x + clip.width) + 1;
  // Only the edges that reach a visible row are walked.
  struct Edge {
    int64_t x1, y1, x2, y2;
  };
  std::vector<Edge> edges;
  for (size_t k = 0; k < n; ++k) {
    const Edge e { points[2 * k], points[2 * k + 1], points[2 * ((k + 1) % n)], points[2 * ((k + 1) % n) + 1] };
    if (std::max(e.y1, e.y2) >= minY && std::min(e.y1, e.y2) <= maxY && e.y1 != e.y2) edges.push_back(e);
  }
  std::vector<double> cross;
  for (int64_t y = minY; y <= maxY; ++y) {
    cross.clear();
    for (const Edge& e : edges)
      if ((e.y1 <= y && y < e.y2) || (e.y2 <= y && y < e.y1)) {
        // Wide enough for any corners a stroke may hold: the product of two 64-bit
        // differences does not fit in 64 bits.
        const __int128 p = (__int128(y) - e.y1) * (__int128(e.x2) - e.x1);
        cross.push_back(double(e.x1) + double(p) / double(__int128(e.y2) - e.y1));
      }
    std::sort(cross.begin(), cross.end());
    for (size_t k = 0; k + 1 < cross.size(); k += 2)
      if (cross[k + 1] - cross[k] >= 0.5)
        gr.DrawLine(std::clamp(cross[k], leftmost, rightmost), double(y), std::clamp(cross[k + 1], leftmost, rightmost),
                    double(y));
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
  const fw::Graphics::Rect clip = gr.ClipBounds();
  VisibleRows(clip, minY, maxY);
  // As for a fill: no span reaches more than a column past the clip.
  const int64_t leftmost = int64_t(std::floor(clip.x)) - 1, rightmost = int64_t(std::ceil(clip.x + clip.width)) + 1;
  auto column = [&](double at) { return std::clamp<int64_t>(std::llround(at), leftmost, rightmost); };
  int64_t runL = 0, runR = 0, runTop = 0, runRows = 0;
  auto flush = [&] {
    if (runRows > 0) gr.FillRect(double(runL), double(runTop), double(runR - runL), double(runRows));
    runRows = 0;
  };
  // An edge crosses the row middles from its upper end's row to the row before its lower
  // end. Only the edges that reach a visible row are walked, each from the row it starts
  // in to the one it ends in, so that a row costs its own crossings, not the outline's
  // corners.
  struct Edge {
    double x1, y1, x2, y2;
    int64_t first, last;  // the rows it crosses
  };
  std::vector<Edge> edges;
  for (size_t k = 0; k < n; ++k) {
    const int64_t a = points[2 * k + 1], b = points[2 * ((k + 1) % n) + 1];
    if (a == b) continue;
    const Edge e { double(points[2 * k]), double(a), double(points[2 * ((k + 1) % n)]), double(b),
                   std::max(std::min(a, b), minY), std::min(std::max(a, b) - 1, maxY - 1) };
    if (e.first <= e.last) edges.push_back(e);
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.first < q.first; });
  std::vector<Edge> active;
  size_t next = 0;
  std::vector<double> cross;
  for (int64_t y = minY; y <= maxY - 1; ++y) {
    const double s = double(y) + 0.5;
    while (next < edges.size() && edges[next].first <= y) active.push_back(edges[next++]);
    active.erase(std::remove_if(active.begin(), active.end(), [&](const Edge& e) { return e.last < y; }), active.end());
    cross.clear();
    for (const Edge& e : active) cross.push_back(e.x1 + (s - e.y1) * (e.x2 - e.x1) / (e.y2 - e.y1));
    std::sort(cross.begin(), cross.end());
    if (cross.size() == 2) {
      const int64_t L = column(cross[0]), R = column(cross[1]);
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
      const int64_t L = column(cross[k]), R = column(cross[k + 1]);
      if (L < R) gr.FillRect(double(L), double(y), double(R - L), 1);
    }
  }
  flush();
}
