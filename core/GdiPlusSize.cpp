/*
 * Sums, differences and clones pass through the two-value constructor, so each gets its own block
 * and the operands stay unchanged.
 */
#include "core/GdiPlusSize.h"

GdiPlusSize::GdiPlusSize() : mBacking(8) {}

GdiPlusSize::GdiPlusSize(int64_t width, int64_t height) : mBacking(8) {
  SetWidth(width);
  SetHeight(height);
}

GdiPlusSize GdiPlusSize::Clone() const { return GdiPlusSize(Width(), Height()); }

bool GdiPlusSize::Empty() const { return Width() == 0 && Height() == 0; }

bool GdiPlusSize::Equals(const GdiPlusSize& other) const {
  return Width() == other.Width() && Height() == other.Height();
}

GdiPlusSize GdiPlusSize::Operator_Add(const GdiPlusSize& other) const {
  // Two 32-bit values cannot overflow the 64-bit sum; the setter then narrows it, so 2147483647 +
  // 1 is stored as -2147483648.
  return GdiPlusSize(Width() + other.Width(), Height() + other.Height());
}

GdiPlusSize GdiPlusSize::Operator_Subtract(const GdiPlusSize& other) const {
  return GdiPlusSize(Width() - other.Width(), Height() - other.Height());
}
