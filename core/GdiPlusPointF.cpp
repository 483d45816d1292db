/*
 * Builds single-precision points and does their arithmetic; each result gets its own block, so
 * operands stay unchanged.
 */
#include "core/GdiPlusPointF.h"

GdiPlusPointF::GdiPlusPointF() : mBacking(8) {}

GdiPlusPointF::GdiPlusPointF(float x, float y) : mBacking(8) {
  SetX(x);
  SetY(y);
}

GdiPlusPointF::GdiPlusPointF(const GdiPlusSizeF& size) : mBacking(8) {
  SetX(size.Width());
  SetY(size.Height());
}

GdiPlusPointF GdiPlusPointF::Clone() const { return GdiPlusPointF(X(), Y()); }

// A point holding NaN does not even equal itself or its clone, while 0 and -0 count as equal.
bool GdiPlusPointF::Equals(const GdiPlusPointF& other) const { return X() == other.X() && Y() == other.Y(); }

GdiPlusPointF GdiPlusPointF::Operator_Add(const GdiPlusPointF& other) const {
  return GdiPlusPointF(X() + other.X(), Y() + other.Y());
}

GdiPlusPointF GdiPlusPointF::Operator_Subtract(const GdiPlusPointF& other) const {
  return GdiPlusPointF(X() - other.X(), Y() - other.Y());
}
