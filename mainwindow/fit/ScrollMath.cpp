/*
 * Computes scroll bar ranges and the skin's thumb without keeping state. SkinPress and SkinDrag
 * both take the thumb from SkinThumb, so drawing and mouse handling can agree on its place. A drag
 * needs the offset that the press returned.
 */
#include "mainwindow/fit/ScrollMath.h"

#include <algorithm>
#include <cmath>

namespace ScrollMath {

BarsOut Bars(const BarsIn& in) {
  BarsOut o;
  if (in.hidden) {
    const int64_t h = std::max<int64_t>(0, in.Rw - in.W), v = std::max<int64_t>(0, in.Rh - in.A);
    o.hMax = h;
    o.hPage = in.Rw - h;
    o.vMax = v;
    o.vPage = in.Rh - v;
    o.containerW = in.W;
    o.containerH = in.A;
    return o;
  }
  int64_t N = in.Rh - in.containerH;
  int64_t O = in.Rw - in.W + (N > 0 ? in.vBarWidth : 0);
  const bool vOnlyForH = (N <= 16 && in.hVisible) || (N <= 0 && !in.hVisible);
  const bool hOnlyForV = (O <= 16 && in.vVisible) || (O <= 0 && !in.vVisible);
  // With a room and window of 800 by 600, both bars showing and the view 584 high, N and O are
  // both 16. Each overflow comes from the other bar, so both become 0.
  if (vOnlyForH && hOnlyForV) N = O = 0;
  o.hMax = O;
  o.hPage = in.Rw - O;
  o.vMax = N;
  o.vPage = in.Rh - N;
  o.vShow = N > 0;
  o.containerW = N > 0 ? in.W - in.vBarWidth : in.W;
  o.hShow = O > 0;
  o.containerH = O > 0 ? in.A - in.hBarHeight : in.A;
  return o;
}

std::optional<Thumb> SkinThumb(const Range& r, double L) {
  const double range = r.maximum - r.minimum;
  if (range <= 0 || L <= 0) return std::nullopt;
  const double page = std::max(1.0, r.page);
  Thumb t;
  t.length = std::min(L, std::max(28.0, page * L / (page + range)));
  // Over a range of 300 with page 100 and track 200, the thumb is 50 long and travels 150.
  t.position = (r.value - r.minimum) / range * (L - t.length);
  return t;
}

Press SkinPress(const Range& r, double p, double L) {
  Press out;
  auto t = SkinThumb(r, L);
  if (!t) return out;
  if (p >= t->position && p <= t->position + t->length) {
    out.drag = true;
    out.dragOffset = p - t->position;
  } else if (p < t->position) {
    out.newValue = int64_t(std::max(r.minimum, r.value - r.page));
  } else {
    out.newValue = int64_t(std::min(r.maximum, r.value + r.page));
  }
  return out;
}

std::optional<int64_t> SkinDrag(const Range& r, double p, double dragOffset, double L) {
  auto t = SkinThumb(r, L);
  // A thumb that fills the track has no travel, and the division below would be by zero.
  if (!t || L - t->length <= 0) return std::nullopt;
  const double fraction = (p - dragOffset) / (L - t->length);
  const double v = std::clamp(std::round((r.maximum - r.minimum) * fraction + r.minimum), r.minimum, r.maximum);
  // No result for an unchanged whole value spares the caller a needless update.
  if (int64_t(v) == int64_t(r.value)) return std::nullopt;
  return int64_t(v);
}

}  // namespace ScrollMath
