/*
 * Implements the single-precision rectangle. Geometry tests and combinations go to the same
 * GdiPlusRectOps templates as the integer rectangle's, while emptiness and inflation are worked
 * out here in double. Inflate and Offset write into the shared block, so every copy of the
 * rectangle sees the change.
 */
#include "core/GdiPlusRectF.h"

#include "core/GdiPlusRectOps.h"

namespace {
// The epsilon of singles, 2^-23, as the decimal the emptiness test has always used.
constexpr double kEmptyExtent = 1.192092896e-7;
}  // namespace

GdiPlusRectF::GdiPlusRectF() : mBacking(16) {}

GdiPlusRectF::GdiPlusRectF(const GdiPlusPointF& location, const GdiPlusSizeF& size) : mBacking(16) {
  SetX(location.X());
  SetY(location.Y());
  SetWidth(size.Width());
  SetHeight(size.Height());
}

GdiPlusRectF::GdiPlusRectF(float x, float y, float width, float height) : mBacking(16) {
  SetX(x);
  SetY(y);
  SetWidth(width);
  SetHeight(height);
}

GdiPlusRectF GdiPlusRectF::Clone() const { return GdiPlusRectF(X(), Y(), Width(), Height()); }

// Writes through the point's block, so copies sharing that block change as well.
void GdiPlusRectF::GetLocation(GdiPlusPointF& point) const {
  point.SetX(X());
  point.SetY(Y());
}

void GdiPlusRectF::GetSize(GdiPlusSizeF& size) const {
  size.SetWidth(Width());
  size.SetHeight(Height());
}

void GdiPlusRectF::GetBounds(GdiPlusRectF& rect) const {
  rect.SetX(X());
  rect.SetY(Y());
  rect.SetWidth(Width());
  rect.SetHeight(Height());
}

bool GdiPlusRectF::Contains(float x, float y) const { return GdiPlusRectOps::ContainsPoint(*this, x, y); }
bool GdiPlusRectF::Contains(const GdiPlusPointF& point) const { return Contains(point.X(), point.Y()); }
bool GdiPlusRectF::Contains(const GdiPlusRectF& rect) const { return GdiPlusRectOps::ContainsRect(*this, rect); }
bool GdiPlusRectF::IntersectsWith(const GdiPlusRectF& rect) const { return GdiPlusRectOps::Overlaps(*this, rect); }
bool GdiPlusRectF::Equals(const GdiPlusRectF& rect) const { return GdiPlusRectOps::SameValues(*this, rect); }

// A width of exactly 2^-23 is still empty, as the constant lies just above it. A NaN extent fails
// both comparisons and does not make the rectangle empty.
bool GdiPlusRectF::IsEmptyArea() const {
  return static_cast<double>(Width()) <= kEmptyExtent || static_cast<double>(Height()) <= kEmptyExtent;
}

// 10, 10, 20, 20 inflated by 2.5 becomes 7.5, 7.5, 25, 25. Doubling in double also keeps a very
// large amount from becoming infinite before the extent is added. Negative amounts shrink,
// possibly below zero.
void GdiPlusRectF::Inflate(float dx, float dy) {
  SetX(X() - dx);
  SetY(Y() - dy);
  // The extents grow by twice the amount in double and are rounded once.
  SetWidth(static_cast<float>(static_cast<double>(Width()) + 2.0 * dx));
  SetHeight(static_cast<float>(static_cast<double>(Height()) + 2.0 * dy));
}

void GdiPlusRectF::Inflate(const GdiPlusPointF& point) { Inflate(point.X(), point.Y()); }

// Added in single precision, so a small move can vanish at large coordinates: 16777216 moved by 1
// stays 16777216.
void GdiPlusRectF::Offset(float dx, float dy) {
  SetX(X() + dx);
  SetY(Y() + dy);
}

void GdiPlusRectF::Offset(const GdiPlusPointF& point) { Offset(point.X(), point.Y()); }

// Uses the same helper as the integer rectangle, but instantiated for double; false selects the
// intersection, and true in Union the enclosing rectangle.
bool GdiPlusRectF::Intersect(GdiPlusRectF& result, const GdiPlusRectF& a, const GdiPlusRectF& b) {
  return GdiPlusRectOps::Combine<double>(result, a, b, false);
}

bool GdiPlusRectF::Union(GdiPlusRectF& result, const GdiPlusRectF& a, const GdiPlusRectF& b) {
  return GdiPlusRectOps::Combine<double>(result, a, b, true);
}
