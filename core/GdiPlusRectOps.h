#pragma once
// The rectangle operations that read the same in integers and in singles, shared by
// GdiPlusRect and GdiPlusRectF. Only their .cpp files include this. Coordinates come from
// the rectangle's own accessors, so the integer rectangle compares in 64 bits (its right
// edge never wraps) and the single one in single precision; every comparison runs in the
// order written and stops at the first that fails.
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace GdiPlusRectOps {

// Left and top edges belong to the rectangle, right and bottom edges do not.
template <class Rect, class T>
bool ContainsPoint(const Rect& r, T x, T y) {
  return r.X() <= x && x < r.X() + r.Width() && r.Y() <= y && y < r.Y() + r.Height();
}

// Inclusive on all four sides; emptiness is not looked at.
template <class Rect>
bool ContainsRect(const Rect& outer, const Rect& inner) {
  return outer.X() <= inner.X() && inner.GetRight() <= outer.GetRight() && outer.Y() <= inner.Y() &&
         inner.GetBottom() <= outer.GetBottom();
}

// Strict: rectangles that only touch along an edge or at a corner do not overlap.
template <class Rect>
bool Overlaps(const Rect& a, const Rect& b) {
  return a.GetLeft() < b.GetRight() && a.GetTop() < b.GetBottom() && b.GetLeft() < a.GetRight() &&
         b.GetTop() < a.GetBottom();
}

template <class Rect>
bool SameValues(const Rect& a, const Rect& b) {
  return a.X() == b.X() && a.Y() == b.Y() && a.Width() == b.Width() && a.Height() == b.Height();
}

// The larger or the smaller edge. A NaN edge wins, so that a rectangle with a NaN edge
// never yields a plausible-looking result.
template <class Wide>
Wide Pick(Wide p, Wide q, bool larger) {
  if constexpr (std::is_floating_point_v<Wide>) {
    if (std::isnan(p)) return p;
    if (std::isnan(q)) return q;
  }
  return larger ? (p < q ? q : p) : (q < p ? q : p);
}

// Intersection (unite false) or union of a and b into result. All four edges are taken
// before anything is written, so result may be a or b. The edges are picked in Wide
// (exact for both kinds) and the extents subtracted in the rectangle's own kind.
template <class Wide, class Rect>
bool Combine(Rect& result, const Rect& a, const Rect& b, bool unite) {
  using Coord = decltype(a.X());
  const Coord right = static_cast<Coord>(Pick<Wide>(a.GetRight(), b.GetRight(), unite));
  const Coord bottom = static_cast<Coord>(Pick<Wide>(a.GetBottom(), b.GetBottom(), unite));
  const Coord left = static_cast<Coord>(Pick<Wide>(a.GetLeft(), b.GetLeft(), !unite));
  const Coord top = static_cast<Coord>(Pick<Wide>(a.GetTop(), b.GetTop(), !unite));
  result.SetX(left);
  result.SetY(top);
  result.SetWidth(right - left);
  result.SetHeight(bottom - top);
  return !result.IsEmptyArea();
}

// 64-bit sums and differences of any two integers, wrapping instead of overflowing; only their low 32
// bits are ever stored.
inline int64_t WrappingAdd(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
inline int64_t WrappingSub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

}  // namespace GdiPlusRectOps
