/*
 * Clones, sums and differences are built in a new 8-byte block, so changing one later leaves its
 * operands alone.
 */
#include "core/GdiPlusSizeF.h"

GdiPlusSizeF::GdiPlusSizeF() : mBacking(8) {}

GdiPlusSizeF::GdiPlusSizeF(float width, float height) : mBacking(8) {
  SetWidth(width);
  SetHeight(height);
}

GdiPlusSizeF GdiPlusSizeF::Clone() const { return GdiPlusSizeF(Width(), Height()); }

bool GdiPlusSizeF::Empty() const { return Width() == 0.0f && Height() == 0.0f; }

bool GdiPlusSizeF::Equals(const GdiPlusSizeF& other) const {
  // A size holding a NaN is unequal even to itself.
  return Width() == other.Width() && Height() == other.Height();
}

GdiPlusSizeF GdiPlusSizeF::Operator_Add(const GdiPlusSizeF& other) const {
  // Each sum is rounded to single precision: 16777216 + 1 stays 16777216.
  return GdiPlusSizeF(Width() + other.Width(), Height() + other.Height());
}

GdiPlusSizeF GdiPlusSizeF::Operator_Subtract(const GdiPlusSizeF& other) const {
  return GdiPlusSizeF(Width() - other.Width(), Height() - other.Height());
}
