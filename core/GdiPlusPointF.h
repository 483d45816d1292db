#pragma once
// A single-precision point laid out like the GDI+ PointF structure: X and Y as 32-bit
// floats in an 8-byte block, machine byte order. A reference value: copies and
// assignments share the one block, Clone() makes an independent one.
#include <cstddef>

#include "core/GdiPlusSizeF.h"
#include "platform/base/MemoryBlock.h"

class GdiPlusPointF {
public:
  GdiPlusPointF();  // 0, 0
  GdiPlusPointF(float x, float y);
  explicit GdiPlusPointF(const GdiPlusSizeF& size);  // X from Width, Y from Height
  explicit GdiPlusPointF(std::nullptr_t) {}          // nil: every use raises NilObjectException

  GdiPlusPointF Clone() const;
  bool IsNil() const { return mBacking.IsNil(); }

  float X() const { return mBacking.SingleValue(0); }
  void SetX(float v) { mBacking.SetSingleValue(0, v); }
  float Y() const { return mBacking.SingleValue(4); }
  void SetY(float v) { mBacking.SetSingleValue(4, v); }

  bool Equals(const GdiPlusPointF& other) const;  // exact IEEE equality: NaN equals nothing
  GdiPlusPointF Operator_Add(const GdiPlusPointF& other) const;  // in single precision
  GdiPlusPointF Operator_Subtract(const GdiPlusPointF& other) const;  // this minus other
  GdiPlusPointF operator+(const GdiPlusPointF& other) const { return Operator_Add(other); }
  GdiPlusPointF operator-(const GdiPlusPointF& other) const { return Operator_Subtract(other); }

  // The very block, for native calls: writes through it change this point.
  fw::MemoryBlock Operator_Convert() const { return mBacking; }
  operator fw::MemoryBlock() const { return Operator_Convert(); }

private:
  fw::MemoryBlock mBacking;
};
