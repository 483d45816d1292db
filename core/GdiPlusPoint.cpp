/*
 * Builds integer points and does their arithmetic by value: each result gets its own block, so
 * operands stay unchanged.
 */
#include "core/GdiPlusPoint.h"

GdiPlusPoint::GdiPlusPoint() : mBacking(8) {}

GdiPlusPoint::GdiPlusPoint(int64_t x, int64_t y) : mBacking(8) {
  SetX(x);
  SetY(y);
}

GdiPlusPoint::GdiPlusPoint(const GdiPlusSize& size) : mBacking(8) {
  SetX(size.Width());
  SetY(size.Height());
}

GdiPlusPoint GdiPlusPoint::Clone() const { return GdiPlusPoint(X(), Y()); }

bool GdiPlusPoint::Equals(const GdiPlusPoint& other) const { return X() == other.X() && Y() == other.Y(); }

// The sum is made in 64 bits and cut by SetX and SetY: 2147483647 + 1 is stored as -2147483648.
GdiPlusPoint GdiPlusPoint::Operator_Add(const GdiPlusPoint& other) const {
  return GdiPlusPoint(X() + other.X(), Y() + other.Y());
}

GdiPlusPoint GdiPlusPoint::Operator_Subtract(const GdiPlusPoint& other) const {
  return GdiPlusPoint(X() - other.X(), Y() - other.Y());
}
