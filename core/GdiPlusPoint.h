#pragma once
// An integer point laid out like the GDI+ Point structure: X and Y as 32-bit integers in
// an 8-byte block, machine byte order. A reference value: copies and assignments share
// the one block, Clone() makes an independent one. The interface speaks 64-bit: reading
// sign-extends, writing keeps the low 32 bits without complaint.
#include <cstddef>
#include <cstdint>

#include "core/GdiPlusSize.h"
#include "platform/base/MemoryBlock.h"

class GdiPlusPoint {
public:
  GdiPlusPoint();  // 0, 0
  GdiPlusPoint(int64_t x, int64_t y);
  explicit GdiPlusPoint(const GdiPlusSize& size);  // X from Width, Y from Height
  explicit GdiPlusPoint(std::nullptr_t) {}         // nil: every use raises NilObjectException

  GdiPlusPoint Clone() const;
  bool IsNil() const { return mBacking.IsNil(); }

  int64_t X() const { return mBacking.Int32Value(0); }
  void SetX(int64_t v) { mBacking.SetInt32Value(0, static_cast<int32_t>(v)); }
  int64_t Y() const { return mBacking.Int32Value(4); }
  void SetY(int64_t v) { mBacking.SetInt32Value(4, static_cast<int32_t>(v)); }

  bool Equals(const GdiPlusPoint& other) const;
  GdiPlusPoint Operator_Add(const GdiPlusPoint& other) const;       // wraps at 32 bits
  GdiPlusPoint Operator_Subtract(const GdiPlusPoint& other) const;  // this minus other
  GdiPlusPoint operator+(const GdiPlusPoint& other) const { return Operator_Add(other); }
  GdiPlusPoint operator-(const GdiPlusPoint& other) const { return Operator_Subtract(other); }

  // The very block, for native calls: writes through it change this point.
  fw::MemoryBlock Operator_Convert() const { return mBacking; }
  operator fw::MemoryBlock() const { return Operator_Convert(); }

private:
  fw::MemoryBlock mBacking;
};
