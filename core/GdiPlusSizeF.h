#pragma once
// A single-precision size laid out like the GDI+ SizeF structure: Width and Height as
// 32-bit floats in an 8-byte block, machine byte order. A reference value: copies and
// assignments share the one block, Clone() makes an independent one.
#include <cstddef>

#include "platform/base/MemoryBlock.h"

class GdiPlusSizeF {
public:
  GdiPlusSizeF();  // 0, 0
  GdiPlusSizeF(float width, float height);
  explicit GdiPlusSizeF(std::nullptr_t) {}  // nil: every use raises NilObjectException

  GdiPlusSizeF Clone() const;
  bool IsNil() const { return mBacking.IsNil(); }

  float Width() const { return mBacking.SingleValue(0); }
  void SetWidth(float v) { mBacking.SetSingleValue(0, v); }
  float Height() const { return mBacking.SingleValue(4); }
  void SetHeight(float v) { mBacking.SetSingleValue(4, v); }

  bool Empty() const;  // both compare equal to 0: -0 counts, NaN does not
  bool Equals(const GdiPlusSizeF& other) const;  // exact IEEE equality, no tolerance
  GdiPlusSizeF Operator_Add(const GdiPlusSizeF& other) const;
  GdiPlusSizeF Operator_Subtract(const GdiPlusSizeF& other) const;  // this minus other
  GdiPlusSizeF operator+(const GdiPlusSizeF& other) const { return Operator_Add(other); }
  GdiPlusSizeF operator-(const GdiPlusSizeF& other) const { return Operator_Subtract(other); }

  // The very block, for native calls: writes through it change this size.
  fw::MemoryBlock Operator_Convert() const { return mBacking; }
  operator fw::MemoryBlock() const { return Operator_Convert(); }

private:
  fw::MemoryBlock mBacking;
};
