/*
 * Implements the integer rectangle on four 32-bit fields. Hit tests, comparison, intersection and
 * union go to the templates in GdiPlusRectOps, which the float rectangle uses too, while Inflate
 * and Offset change this rectangle's block in place, and so every copy that shares it.
 */
#include "core/GdiPlusRect.h"

#include "core/GdiPlusRectOps.h"

using GdiPlusRectOps::WrappingAdd;
using GdiPlusRectOps::WrappingSub;

GdiPlusRect::GdiPlusRect() : mBacking(16) {}

// Takes the values, not the blocks, so later changes to location or size do not reach the
// rectangle.
GdiPlusRect::GdiPlusRect(const GdiPlusPoint& location, const GdiPlusSize& size) : mBacking(16) {
  SetX(location.X());
  SetY(location.Y());
  SetWidth(size.Width());
  SetHeight(size.Height());
}

GdiPlusRect::GdiPlusRect(int64_t x, int64_t y, int64_t width, int64_t height) : mBacking(16) {
  SetX(x);
  SetY(y);
  SetWidth(width);
  SetHeight(height);
}

GdiPlusRect GdiPlusRect::Clone() const { return GdiPlusRect(X(), Y(), Width(), Height()); }

void GdiPlusRect::GetLocation(GdiPlusPoint& point) const {
  point.SetX(X());
  point.SetY(Y());
}

void GdiPlusRect::GetSize(GdiPlusSize& size) const {
  size.SetWidth(Width());
  size.SetHeight(Height());
}

void GdiPlusRect::GetBounds(GdiPlusRect& rect) const {
  rect.SetX(X());
  rect.SetY(Y());
  rect.SetWidth(Width());
  rect.SetHeight(Height());
}

bool GdiPlusRect::Contains(int64_t x, int64_t y) const { return GdiPlusRectOps::ContainsPoint(*this, x, y); }
bool GdiPlusRect::Contains(const GdiPlusPoint& point) const { return Contains(point.X(), point.Y()); }
bool GdiPlusRect::Contains(const GdiPlusRect& rect) const { return GdiPlusRectOps::ContainsRect(*this, rect); }
bool GdiPlusRect::IntersectsWith(const GdiPlusRect& rect) const { return GdiPlusRectOps::Overlaps(*this, rect); }
bool GdiPlusRect::Equals(const GdiPlusRect& rect) const { return GdiPlusRectOps::SameValues(*this, rect); }

// Tests the stored 32-bit values: a width set to 2147483648 reads back as -2147483648 and counts
// as empty.
bool GdiPlusRect::IsEmptyArea() const { return Width() <= 0 || Height() <= 0; }

// 10, 10, 20, 20 inflated by 5 becomes 5, 5, 30, 30; by -15 it becomes 25, 25, -10, -10, as
// nothing stops at zero. The amounts may be any 64-bit value, for which plain signed addition
// could overflow.
void GdiPlusRect::Inflate(int64_t dx, int64_t dy) {
  SetX(WrappingSub(X(), dx));
  SetY(WrappingSub(Y(), dy));
  SetWidth(WrappingAdd(Width(), WrappingAdd(dx, dx)));
  SetHeight(WrappingAdd(Height(), WrappingAdd(dy, dy)));
}

void GdiPlusRect::Inflate(const GdiPlusPoint& point) { Inflate(point.X(), point.Y()); }

void GdiPlusRect::Offset(int64_t dx, int64_t dy) {
  SetX(WrappingAdd(X(), dx));
  SetY(WrappingAdd(Y(), dy));
}

void GdiPlusRect::Offset(const GdiPlusPoint& point) { Offset(point.X(), point.Y()); }

// Intersect and Union differ only in the last argument: false asks for the common part, true for
// the enclosing rectangle.
bool GdiPlusRect::Intersect(GdiPlusRect& result, const GdiPlusRect& a, const GdiPlusRect& b) {
  return GdiPlusRectOps::Combine<int64_t>(result, a, b, false);
}

bool GdiPlusRect::Union(GdiPlusRect& result, const GdiPlusRect& a, const GdiPlusRect& b) {
  return GdiPlusRectOps::Combine<int64_t>(result, a, b, true);
}
