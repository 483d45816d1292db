#include "platform/draw/PathClip.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace fw::PathClip {

namespace {

using Kind = GraphicsPath::Kind;

struct Point {
  double x = 0, y = 0;
};

// One edge of a figure: from where the edge before it ends to `to`, straight or a cubic
// curve through c1 and c2.
struct Edge {
  bool curve = false;
  Point c1, c2, to;
};

struct Figure {
  Point start;
  std::vector<Edge> edges;
  bool closed = false;
};

// A path's figures as the drawing library reads them: a line or curve after a close
// starts a new figure where the closed one began; with no point yet, a line only moves
// and a curve starts at its first control point.
std::vector<Figure> Figures(const GraphicsPath& path) {
  std::vector<Figure> out;
  bool open = false, hasPoint = false;
  for (const auto& s : path.Segments()) {
    if (s.kind == Kind::Close) {
      if (open) out.back().closed = true;
      open = false;
      continue;
    }
    if (s.kind == Kind::Move || !hasPoint) {
      out.push_back({ { s.x1, s.y1 }, {}, false });
      open = hasPoint = true;
      if (s.kind != Kind::Curve) continue;
    } else if (!open) {
      out.push_back({ out.back().start, {}, false });
      open = true;
    }
    if (s.kind == Kind::Line) out.back().edges.push_back({ false, {}, {}, { s.x1, s.y1 } });
    else out.back().edges.push_back({ true, { s.x1, s.y1 }, { s.x2, s.y2 }, { s.x3, s.y3 } });
  }
  return out;
}

bool Holds(const Box& b, Point p) { return p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom; }

bool Holds(const Box& b, const Figure& f) {
  if (!Holds(b, f.start)) return false;
  for (const Edge& e : f.edges)
    if (!Holds(b, e.to) || (e.curve && (!Holds(b, e.c1) || !Holds(b, e.c2)))) return false;
  return true;
}

void Add(GraphicsPath& out, const Edge& e) {
  if (e.curve) out.CurveTo(e.c1.x, e.c1.y, e.c2.x, e.c2.y, e.to.x, e.to.y);
  else out.LineTo(e.to.x, e.to.y);
}

void AddWhole(GraphicsPath& out, const Figure& f) {
  out.MoveTo(f.start.x, f.start.y);
  for (const Edge& e : f.edges) Add(out, e);
  if (f.closed) out.Close();
}

// Curves that reach out of the box, split into the parts within it (kept as curves),
// parts wholly outside (as their chords) and, where they cross its edge, parts flat enough
// to be lines. Splits are counted over the whole path, so that no outline, however made,
// costs more than that; past it the parts left become chords.
class Splitter {
public:
  explicit Splitter(const Box& box) : box_(box) {}

  void Curve(Point p0, Point c1, Point c2, Point p3, std::vector<Edge>& out, int depth = 0) {
    const double left = std::min({ p0.x, c1.x, c2.x, p3.x }), right = std::max({ p0.x, c1.x, c2.x, p3.x });
    const double top = std::min({ p0.y, c1.y, c2.y, p3.y }), bottom = std::max({ p0.y, c1.y, c2.y, p3.y });
    if (left >= box_.left && right <= box_.right && top >= box_.top && bottom <= box_.bottom) {
      out.push_back({ true, c1, c2, p3 });
      return;
    }
    // A part whose control points all lie outside the box has its whole curve and its
    // chord outside too, and the area between them: a fill inside the box stays as it is.
    const bool apart = right < box_.left || left > box_.right || bottom < box_.top || top > box_.bottom ||
                       !std::isfinite(left + right + top + bottom);
    if (apart || depth >= kMaxDepth || splitsLeft_ <= 0 || Flat(p0, c1, c2, p3)) {
      out.push_back({ false, {}, {}, p3 });
      return;
    }
    --splitsLeft_;
    auto mid = [](Point a, Point b) { return Point { (a.x + b.x) / 2, (a.y + b.y) / 2 }; };
    const Point a = mid(p0, c1), b = mid(c1, c2), c = mid(c2, p3);
    const Point ab = mid(a, b), bc = mid(b, c), m = mid(ab, bc);
    Curve(p0, a, ab, m, out, depth + 1);
    Curve(m, bc, c, p3, out, depth + 1);
  }

private:
  // Finer than the 1/256 pixel the drawing library keeps, so the line draws as the curve.
  static constexpr double kFlatness = 1.0 / 512;
  static constexpr int kMaxDepth = 48;
  static constexpr int kMaxSplits = 1 << 17;

  // Both control points within kFlatness of the chord, and beside it rather than past
  // its ends, so the curve does not run on beyond them either.
  static bool Flat(Point p0, Point c1, Point c2, Point p3) {
    const double dx = p3.x - p0.x, dy = p3.y - p0.y, length2 = dx * dx + dy * dy;
    auto near = [&](Point c) {
      const double cx = c.x - p0.x, cy = c.y - p0.y;
      if (length2 == 0) return cx * cx + cy * cy <= kFlatness * kFlatness;
      const double across = cx * dy - cy * dx, along = cx * dx + cy * dy;
      return across * across <= kFlatness * kFlatness * length2 && along >= 0 && along <= length2;
    };
    return near(c1) && near(c2);
  }

  const Box& box_;
  int splitsLeft_ = kMaxSplits;
};

// A figure's edges from its start, its curves split where they leave the box.
std::vector<Edge> SplitEdges(const Figure& f, Splitter& split, std::vector<Edge> edges = {}) {
  Point at = f.start;
  for (const Edge& e : f.edges) {
    if (e.curve) split.Curve(at, e.c1, e.c2, e.to, edges);
    else edges.push_back(e);
    at = e.to;
  }
  return edges;
}

// One side of the box: the points whose x (axis 0) or y (axis 1) is at most (or, with
// !upTo, at least) the bound.
struct Side {
  int axis;
  double bound;
  bool upTo;

  double Of(Point p) const { return axis ? p.y : p.x; }
  bool Keeps(Point p) const { return upTo ? Of(p) <= bound : Of(p) >= bound; }
  // Where the line from a kept point to a cut one meets the side.
  Point Crossing(Point in, Point out) const {
    const double t = (bound - Of(in)) / (Of(out) - Of(in));
    return axis ? Point { in.x + t * (out.x - in.x), bound } : Point { bound, in.y + t * (out.y - in.y) };
  }
};

// One pass of polygon clipping: edge i runs from the end of edge i - 1 (the last for the
// first). Curves lie within the box, so only straight edges are ever cut.
std::vector<Edge> Cut(const std::vector<Edge>& polygon, const Side& side) {
  std::vector<Edge> out;
  out.reserve(polygon.size() + 2);
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Point from = polygon[i ? i - 1 : polygon.size() - 1].to;
    const Edge& e = polygon[i];
    const bool fromIn = side.Keeps(from), toIn = side.Keeps(e.to);
    if (fromIn && toIn) {
      out.push_back(e);
    } else if (fromIn) {
      out.push_back({ false, {}, {}, side.Crossing(from, e.to) });
    } else if (toIn) {
      out.push_back({ false, {}, {}, side.Crossing(e.to, from) });
      out.push_back({ false, {}, {}, e.to });
    }
  }
  return out;
}

// The part of the line from a to b that lies within the box, as the parameters t0 < t1
// along it; false when none does.
bool Within(const Box& box, Point a, Point b, double& t0, double& t1) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  t0 = 0, t1 = 1;
  auto side = [&](double p, double q) {  // where p * t <= q
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    return t0 < t1;
  };
  return side(-dx, a.x - box.left) && side(dx, box.right - a.x) && side(-dy, a.y - box.top) &&
         side(dy, box.bottom - a.y);
}

}  // namespace

GraphicsPath ForFill(const GraphicsPath& path, const Box& box) {
  GraphicsPath out;
  Splitter split(box);
  for (const Figure& f : Figures(path)) {
    if (Holds(box, f)) {
      AddWhole(out, f);
      continue;
    }
    // The figure as a closed polygon: its first edge is the closing one, back to the start.
    std::vector<Edge> polygon = SplitEdges(f, split, { { false, {}, {}, f.start } });
    for (const Side& side : { Side { 0, box.left, false }, Side { 0, box.right, true }, Side { 1, box.top, false },
                              Side { 1, box.bottom, true } })
      polygon = Cut(polygon, side);
    if (polygon.size() < 2) continue;
    out.MoveTo(polygon.back().to.x, polygon.back().to.y);
    for (const Edge& e : polygon) Add(out, e);
    out.Close();
  }
  return out;
}

GraphicsPath ForStroke(const GraphicsPath& path, const Box& box) {
  GraphicsPath out;
  Splitter split(box);
  struct Piece {
    bool shown;
    Point from;
    Edge edge;
  };
  for (const Figure& f : Figures(path)) {
    if (Holds(box, f)) {
      AddWhole(out, f);
      continue;
    }
    std::vector<Edge> edges = SplitEdges(f, split);
    Point at = f.start;
    if (f.closed && !edges.empty() && (edges.back().to.x != at.x || edges.back().to.y != at.y))
      edges.push_back({ false, {}, {}, at });
    std::vector<Piece> pieces;
    for (const Edge& e : edges) {
      double t0 = 0, t1 = 1;
      if (e.curve || (Holds(box, at) && Holds(box, e.to))) {
        pieces.push_back({ true, at, e });
      } else if (Within(box, at, e.to, t0, t1)) {
        auto along = [&](double t) { return Point { at.x + t * (e.to.x - at.x), at.y + t * (e.to.y - at.y) }; };
        const Point from = t0 > 0 ? along(t0) : at, to = t1 < 1 ? along(t1) : e.to;
        if (t0 > 0) pieces.push_back({ false, at, { false, {}, {}, from } });
        pieces.push_back({ true, from, { false, {}, {}, to } });
        if (t1 < 1) pieces.push_back({ false, to, { false, {}, {}, e.to } });
      } else {
        pieces.push_back({ false, at, e });
      }
      at = e.to;
    }
    // A closed figure goes round from just past a cut, so the corner at its start is
    // drawn as a corner, not as two ends.
    size_t first = 0;
    const auto cut = std::find_if(pieces.begin(), pieces.end(), [](const Piece& p) { return !p.shown; });
    if (f.closed && cut != pieces.end()) first = size_t(cut - pieces.begin()) + 1;
    bool drawing = false;
    for (size_t k = 0; k < pieces.size(); ++k) {
      const Piece& p = pieces[(first + k) % pieces.size()];
      if (!p.shown) {
        drawing = false;
        continue;
      }
      if (!drawing) out.MoveTo(p.from.x, p.from.y);
      drawing = true;
      Add(out, p.edge);
    }
    if (f.closed && cut == pieces.end() && !pieces.empty()) out.Close();
  }
  return out;
}

}  // namespace fw::PathClip
