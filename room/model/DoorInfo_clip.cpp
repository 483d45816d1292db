// The spot's outline as a path and as row spans, the span algebra, and pictures drawn
// clipped to the spot's own shape or by the room's clip spots.
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/draw/Graphics.h"
#include "platform/draw/GraphicsPath.h"
#include "platform/draw/Picture.h"
#include "room/model/DoorInfo.h"

// Points holds a placeholder and two numbers per corner, so 9 entries make 4 corners. Callers
// share the path returned, and it is replaced by a new object, not altered, when the shape version
// changes.
std::shared_ptr<const fw::GraphicsPath> DoorInfo::MacShapePath() const {
  const int64_t n = (int64_t(Points.size()) - 1) / 2;
  if (n < 3) {
    mMacShape = ShapeCache {};
    return nullptr;
  }
  ShapeCache& c = mMacShape;
  if (c.path && c.shape == mShapeVersion) return c.path;
  // Corner numbers here start at 0 and wrap both ways, as the curve asks for the corners before
  // and after each leg: with 4 corners, -1 is corner 3 and 5 is corner 1.
  auto px = [&](int64_t k) { return double(x + Points[size_t(2 * (((k % n) + n) % n) + 1)]); };
  auto py = [&](int64_t k) { return double(y + Points[size_t(2 * (((k % n) + n) % n) + 2)]); };
  auto path = std::make_shared<fw::GraphicsPath>();
  path->MoveTo(px(0), py(0));
  if (curve == 0) {
    for (int64_t k = 1; k < n; ++k) path->LineTo(px(k), py(k));
    path->LineTo(px(0), py(0));
  } else {
    // Each control point lies along the line joining the neighbours of its corner, so two legs
    // meet there without a kink. With curve 1 and corners (0,0), (10,0), (10,10), (0,10), the
    // first leg gets the control points (3,-3) and (7,-3).
    const double j = double(curve) * 0.3;
    for (int64_t k = 0; k < n; ++k)
      path->CurveTo(px(k) + j * (px(k + 1) - px(k - 1)), py(k) + j * (py(k + 1) - py(k - 1)),
                    px(k + 1) - j * (px(k + 2) - px(k)), py(k + 1) - j * (py(k + 2) - py(k)), px(k + 1), py(k + 1));
  }
  // Clearing the whole cache also resets the box and pen last asked, so MacShapeReach cannot
  // return a count made for the old outline.
  c = ShapeCache {};
  c.shape = mShapeVersion;
  c.path = path;
  return c.path;
}

namespace {

// The pixels the straight leg from a to b spans within the box, as many as it crosses in
// its longer direction and one for the leg itself; 0 when it misses the box.
double LegSpan(double ax, double ay, double bx, double by, double left, double top, double right, double bottom) {
  // The part of the leg inside the box runs from t0 to t1, where 0 is point a and 1 is point b.
  double t0 = 0, t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  // Liang-Barsky: each side cuts the leg's parameter range.
  auto cut = [&](double p, double q) {
    // The leg runs parallel to this side: it is either wholly on the inner side or misses the box,
    // and dividing by p must be avoided.
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!cut(-dx, ax - left) || !cut(dx, right - ax) || !cut(-dy, ay - top) || !cut(dy, bottom - ay)) return 0;
  // A leg from (0,5) to (100,5) in a box from (0,0) to (10,10) keeps t from 0 to 0.1, which gives
  // 10 and one more: 11.
  const double span = (t1 - t0) * std::max(std::fabs(dx), std::fabs(dy));
  // Only NaN differs from itself; such a leg counts as 0 and does not spoil the sums.
  return span == span ? span + 1 : 0;
}

}  // namespace

DoorInfo::ReachCounter::ReachCounter(double left, double top, double right, double bottom, double pen)
    : left_(left), top_(top), right_(right), bottom_(bottom), reach_(pen / 2 + 1) {}

void DoorInfo::ReachCounter::Grow(double x, double y) {
  // The first point sets the bounds outright; otherwise they would stretch to the origin they
  // start from.
  if (!any_) boundsLeft_ = boundsRight_ = x, boundsTop_ = boundsBottom_ = y, any_ = true;
  boundsLeft_ = std::min(boundsLeft_, x), boundsRight_ = std::max(boundsRight_, x);
  boundsTop_ = std::min(boundsTop_, y), boundsBottom_ = std::max(boundsBottom_, y);
}

void DoorInfo::ReachCounter::MoveTo(double x, double y) {
  fromX_ = figureX_ = x, fromY_ = figureY_ = y;
  Grow(x, y);
}

// Each leg is measured against two boxes, one grown by a pixel for the fill and one by reach_ for
// the frame: a pen of 4 gives a reach of 3.
bool DoorInfo::ReachCounter::LineTo(double x, double y) {
  reached_.fillEdges += LegSpan(fromX_, fromY_, x, y, left_ - 1, top_ - 1, right_ + 1, bottom_ + 1);
  const double frame =
      LegSpan(fromX_, fromY_, x, y, left_ - reach_, top_ - reach_, right_ + reach_, bottom_ + reach_);
  reached_.frameEdges += frame;
  reached_.frameLegs += frame > 0;
  fromX_ = x, fromY_ = y;
  Grow(x, y);
  return frame > 0;
}

DoorInfo::ShapeReach DoorInfo::ReachCounter::Result() const {
  ShapeReach r = reached_;
  // The area uses the box as asked, without either margin. A negative width or height means that
  // the bounds and the box do not meet.
  const double w = std::min(boundsRight_, right_) - std::max(boundsLeft_, left_);
  const double h = std::min(boundsBottom_, bottom_) - std::max(boundsTop_, top_);
  r.area = any_ && w > 0 && h > 0 ? w * h : 0;
  return r;
}

DoorInfo::ShapeReach DoorInfo::MacShapeReach(double left, double top, double right, double bottom, double pen) const {
  // This call comes first because it renews the cache read below, and clears it when the spot has
  // too few corners.
  if (!MacShapePath()) return {};
  ShapeCache& c = mMacShape;
  const double asked[5] = { left, top, right, bottom, pen };
  if (std::equal(asked, asked + 5, c.asked)) return c.reach;
  ReachCounter r(left, top, right, bottom, pen);
  for (const auto& s : c.path->Segments()) {
    switch (s.kind) {
      case fw::GraphicsPath::Kind::Move: r.MoveTo(s.x1, s.y1); break;
      case fw::GraphicsPath::Kind::Line: r.LineTo(s.x1, s.y1); break;
      // One curve therefore adds up to three to frameLegs.
      case fw::GraphicsPath::Kind::Curve:  // by its control points, within which it stays
        r.LineTo(s.x1, s.y1);
        r.LineTo(s.x2, s.y2);
        r.LineTo(s.x3, s.y3);
        break;
      case fw::GraphicsPath::Kind::Close: r.Close(); break;
    }
  }
  std::copy(asked, asked + 5, c.asked);
  c.reach = r.Result();
  return c.reach;
}

// Appends to the two lists without clearing them, so callers pass empty ones. The spans come out
// sorted and do not overlap.
void DoorInfo::MacRowSpans(int64_t row, std::vector<int64_t>& starts, std::vector<int64_t>& ends) const {
  const int64_t n = (int64_t(Points.size()) - 1) / 2;
  if (n < 3) return;
  // The row is sampled at its middle. Corners are whole numbers, so none lies exactly on the
  // sampled line. A square of side 10 placed at y 50 fills rows 50 to 59: row 59 samples 9.5, row
  // 60 samples 10.5 and crosses nothing.
  const double c = double(row - y) + 0.5;
  std::vector<double> cross;
  for (int64_t i = 1; i <= n; ++i) {
    const int64_t p = i == 1 ? n : i - 1;
    const double xi = double(Points[size_t(2 * i - 1)]), yi = double(Points[size_t(2 * i)]);
    const double xp = double(Points[size_t(2 * p - 1)]), yp = double(Points[size_t(2 * p)]);
    // Only an edge with its ends on opposite sides of the line is crossed, so a level edge never
    // gets here and the divisor is not zero.
    if ((yi > c) != (yp > c)) cross.push_back(xi + (xp - xi) * (c - yi) / (yp - yi));
  }
  if (cross.size() < 2) return;
  std::sort(cross.begin(), cross.end());
  // Sorted crossings pair up as entry and exit. A pair that rounds to the same column is dropped.
  for (size_t k = 0; k + 1 < cross.size(); k += 2) {
    const int64_t s = int64_t(std::llround(cross[k] + double(x))), e = int64_t(std::llround(cross[k + 1] + double(x)));
    if (s < e) {
      starts.push_back(s);
      ends.push_back(e);
    }
  }
}

void DoorInfo::SpansInvert(std::vector<int64_t>& starts, std::vector<int64_t>& ends, int64_t lo, int64_t hi) {
  std::vector<int64_t> s2, e2;
  // The cursor marks how far the row is dealt with, which needs spans sorted by start. With lo 0
  // and hi 50, the span [10,20) becomes [0,10) and [20,50); no spans at all give [0,50).
  int64_t cursor = lo;
  for (size_t i = 0; i < starts.size(); ++i) {
    if (cursor < starts[i]) {
      s2.push_back(cursor);
      e2.push_back(starts[i]);
    }
    if (cursor < ends[i]) cursor = ends[i];
  }
  if (cursor < hi) {
    s2.push_back(cursor);
    e2.push_back(hi);
  }
  starts.swap(s2);
  ends.swap(e2);
}

void DoorInfo::SpansSubtract(std::vector<int64_t>& starts, std::vector<int64_t>& ends,
                             const std::vector<int64_t>& cutStarts, const std::vector<int64_t>& cutEnds) {
  if (cutStarts.empty()) return;
  std::vector<int64_t> s2, e2;
  for (size_t i = 0; i < starts.size(); ++i) {
    const int64_t e = ends[i];
    // The cursor is the start of what is left of this span. Taking [20,30) and [50,60) from
    // [0,100) leaves [0,20), [30,50) and [60,100).
    int64_t cursor = starts[i];
    for (size_t k = 0; k < cutStarts.size(); ++k) {
      if (cutEnds[k] <= cursor || cutStarts[k] >= e) continue;
      if (cursor < cutStarts[k]) {
        s2.push_back(cursor);
        e2.push_back(cutStarts[k]);
      }
      cursor = cutEnds[k];
      if (cursor >= e) break;
    }
    if (cursor < e) {
      s2.push_back(cursor);
      e2.push_back(e);
    }
  }
  starts.swap(s2);
  ends.swap(e2);
}

void DoorInfo::SpansIntersect(std::vector<int64_t>& starts, std::vector<int64_t>& ends,
                              const std::vector<int64_t>& otherStarts, const std::vector<int64_t>& otherEnds) {
  std::vector<int64_t> s2, e2;
  // Every pair is tried, so an empty second list leaves nothing. Two sorted lists without overlaps
  // give a sorted result.
  for (size_t i = 0; i < starts.size(); ++i)
    for (size_t k = 0; k < otherStarts.size(); ++k) {
      const int64_t s = std::max(starts[i], otherStarts[k]), e = std::min(ends[i], otherEnds[k]);
      if (s < e) {
        s2.push_back(s);
        e2.push_back(e);
      }
    }
  starts.swap(s2);
  ends.swap(e2);
}

void DoorInfo::ForgetMacClip() {
  // Both are reset together: an empty list under the old key would be taken for a clip that hides
  // the whole picture.
  mMacClipRects.clear();
  mMacClipKey = 0;
}

bool DoorInfo::MacDrawClipped(fw::Graphics& gr, const std::shared_ptr<fw::Picture>& picture, int64_t left,
                              int64_t top, int64_t width, int64_t height,
                              const std::vector<std::shared_ptr<DoorInfo>>& clipSpots) {
  // The spot's own Clip goes before the clip spots, which count only when it is 0. Whenever false
  // is returned, nothing has been drawn.
  if (!picture || width < 1 || height < 1) return false;
  if (Clip == 0 && clipSpots.empty()) return false;
  if (Clip != 0 && (int64_t(Points.size()) - 1) / 2 < 3) return false;
  // The spans change only with the outlines, the place or the clip spots: they are kept,
  // as rectangles of equal rows, until one of those differs. Only the rows and columns the
  // surface can show are walked and kept: a picture may be scaled to millions of rows,
  // nearly all of them outside the room.
  const fw::Graphics::Rect clip = gr.ClipBounds();
  // Near sides round down and far sides up, so a partly shown pixel stays in. A picture from -1000
  // to 4000 on a surface showing 0 to 480 walks only rows 0 to 480. Without a common row, the loop
  // below does not run.
  const int64_t rowFrom = std::max<int64_t>(top, int64_t(std::max(std::floor(clip.y), double(top))));
  const int64_t rowTo = std::min<int64_t>(top + height, int64_t(std::min(std::ceil(clip.y + clip.height), double(top + height))));
  const int64_t colFrom = std::max<int64_t>(left, int64_t(std::max(std::floor(clip.x), double(left))));
  const int64_t colTo = std::min<int64_t>(left + width, int64_t(std::min(std::ceil(clip.x + clip.width), double(left + width))));
  uint64_t key = 1469598103934665603ull;
  // The result depends on the order of the values, so reordering the clip spots also makes the
  // spans anew.
  auto mix = [&](int64_t v) { key = (key ^ uint64_t(v)) * 1099511628211ull; };
  auto mixSpot = [&](const DoorInfo& d) {
    // The version covers the corners, place and curve; Clip is not part of it and is mixed in
    // separately.
    mix(int64_t(d.ShapeVersion()));
    mix(d.Clip);
  };
  for (int64_t v : { left, top, width, height, rowFrom, rowTo, colFrom, colTo }) mix(v);
  mixSpot(*this);
  if (Clip == 0)
    for (const auto& c : clipSpots)
      if (c) mixSpot(*c);
  if (key != mMacClipKey) {
    mMacClipRects.clear();
    mMacClipKey = key;
    std::vector<int64_t> prevS, prevE;
    int64_t runTop = rowFrom;
    // Writes one rectangle for each span of the run of equal rows that began at runTop and ends
    // before rowEnd.
    auto flush = [&](int64_t rowEnd) {
      for (size_t k = 0; k < prevS.size(); ++k)
        mMacClipRects.insert(mMacClipRects.end(), { prevS[k], runTop, prevE[k] - prevS[k], rowEnd - runTop });
    };
    for (int64_t row = rowFrom; row < rowTo; ++row) {
      std::vector<int64_t> s, e;
      if (Clip != 0) {
        MacRowSpans(row, s, e);
        if (Clip < 0) SpansInvert(s, e, left, left + width);
      } else {
        // The row starts as the picture's full width and each clip spot narrows what the ones
        // before it left. A clip spot that does not reach the row cuts nothing away if its Clip is
        // above 1, but otherwise empties the row.
        s = { left };
        e = { left + width };
        for (const auto& c : clipSpots) {
          if (!c) continue;
          std::vector<int64_t> cs, ce;
          c->MacRowSpans(row, cs, ce);
          if (c->Clip > 1)
            SpansSubtract(s, e, cs, ce);
          else
            SpansIntersect(s, e, cs, ce);
          if (s.empty()) break;
        }
      }
      // Spans cut to what shows; those left empty go, so rows that differ only outside it
      // make one rectangle.
      size_t kept = 0;
      for (size_t k = 0; k < s.size(); ++k) {
        const int64_t a = std::max(s[k], colFrom), b = std::min(e[k], colTo);
        // The lists are packed in place, which works because kept never runs ahead of k.
        if (a < b) s[kept] = a, e[kept] = b, ++kept;
      }
      s.resize(kept);
      e.resize(kept);
      // With [100,110) on rows 50 to 59 and nothing on row 60, the run is written at row 60 as x
      // 100, y 50, width 10, height 10. On the first row there is no earlier run, so nothing is
      // written.
      if (s != prevS || e != prevE) {
        flush(row);
        prevS = s;
        prevE = e;
        runTop = row;
      }
    }
    // The last run has no differing row after it to close it.
    flush(rowTo);
  }
  std::vector<fw::Graphics::Rect> rects;
  for (size_t k = 0; k + 3 < mMacClipRects.size(); k += 4)
    rects.push_back({ double(mMacClipRects[k]), double(mMacClipRects[k + 1]), double(mMacClipRects[k + 2]),
                      double(mMacClipRects[k + 3]) });
  // Everything is clipped away, which still counts as handled: false would make the caller draw
  // the picture whole.
  if (rects.empty()) return true;
  // The saved state keeps the clip from reaching later drawing. The picture is drawn at its full
  // place and size, so clipping does not change its scale.
  gr.SaveState();
  gr.ClipToRects(rects);
  gr.DrawPicture(*picture, double(left), double(top), double(width), double(height));
  gr.RestoreState();
  return true;
}
