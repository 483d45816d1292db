#pragma once
// An integer size laid out like the GDI+ Size structure: Width and Height as 32-bit
// integers in an 8-byte block, machine byte order. A reference value: copies and
// assignments share the one block, Clone() makes an independent one. The interface
// speaks 64-bit: reading sign-extends, writing keeps the low 32 bits without complaint.
#include <cstddef>
#include <cstdint>

#include "platform/base/MemoryBlock.h"

class GdiPlusSize {
public:
  GdiPlusSize();  // 0, 0
  GdiPlusSize(int64_t width, int64_t height);
  explicit GdiPlusSize(std::nullptr_t) {}  // nil: every use raises NilObjectException

  GdiPlusSize Clone() const;
  bool IsNil() const { return mBacking.IsNil(); }

  int64_t Width() const { return mBacking.Int32Value(0); }
  void SetWidth(int64_t v) { mBacking.SetInt32Value(0, static_cast<int32_t>(v)); }
  int64_t Height() const { return mBacking.Int32Value(4); }
  void SetHeight(int64_t v) { mBacking.SetInt32Value(4, static_cast<int32_t>(v)); }

  bool Empty() const;  // both exactly 0; a negative size is not empty
  bool Equals(const GdiPlusSize& other) const;
  GdiPlusSize Operator_Add(const GdiPlusSize& other) const;       // wraps at 32 bits
  GdiPlusSize Operator_Subtract(const GdiPlusSize& other) const;  // this minus other
  GdiPlusSize operator+(const GdiPlusSize& other) const { return Operator_Add(other); }
  GdiPlusSize operator-(const GdiPlusSize& other) const { return Operator_Subtract(other); }

  // The very block, for native calls: writes through it change this size.
  fw::MemoryBlock Operator_Convert() const { return mBacking; }
  operator fw::MemoryBlock() const { return Operator_Convert(); }

private:
  fw::MemoryBlock mBacking;
};
