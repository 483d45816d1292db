#pragma once
// An integer rectangle laid out like the GDI+ Rect structure: X, Y, Width and Height as
// 32-bit integers in a 16-byte block, machine byte order. A reference value: copies and
// assignments share the one block, Clone() makes an independent one. The interface
// speaks 64-bit: reading sign-extends, writing keeps the low 32 bits without complaint.
// Nothing normalises a rectangle: width and height may be zero or negative.
#include <cstddef>
#include <cstdint>

#include "core/GdiPlusPoint.h"
#include "core/GdiPlusSize.h"
#include "platform/base/MemoryBlock.h"

class GdiPlusRect {
public:
  GdiPlusRect();  // 0, 0, 0, 0
  GdiPlusRect(const GdiPlusPoint& location, const GdiPlusSize& size);
  GdiPlusRect(int64_t x, int64_t y, int64_t width, int64_t height);
  explicit GdiPlusRect(std::nullptr_t) {}  // nil: every use raises NilObjectException

  GdiPlusRect Clone() const;
  bool IsNil() const { return mBacking.IsNil(); }

  int64_t X() const { return mBacking.Int32Value(0); }
  void SetX(int64_t v) { mBacking.SetInt32Value(0, static_cast<int32_t>(v)); }
  int64_t Y() const { return mBacking.Int32Value(4); }
  void SetY(int64_t v) { mBacking.SetInt32Value(4, static_cast<int32_t>(v)); }
  int64_t Width() const { return mBacking.Int32Value(8); }
  void SetWidth(int64_t v) { mBacking.SetInt32Value(8, static_cast<int32_t>(v)); }
  int64_t Height() const { return mBacking.Int32Value(12); }
  void SetHeight(int64_t v) { mBacking.SetInt32Value(12, static_cast<int32_t>(v)); }

  int64_t GetLeft() const { return X(); }
  int64_t GetTop() const { return Y(); }
  int64_t GetRight() const { return X() + Width(); }  // in 64 bits: never wraps
  int64_t GetBottom() const { return Y() + Height(); }

  // These write into the object the caller made; they never replace it.
  void GetLocation(GdiPlusPoint& point) const;
  void GetSize(GdiPlusSize& size) const;
  void GetBounds(GdiPlusRect& rect) const;

  bool Contains(int64_t x, int64_t y) const;  // right and bottom edges are outside
  bool Contains(const GdiPlusPoint& point) const;
  bool Contains(const GdiPlusRect& rect) const;  // inclusive: a rectangle contains itself
  bool IntersectsWith(const GdiPlusRect& rect) const;  // strict: touching is not overlapping
  bool Equals(const GdiPlusRect& rect) const;
  bool IsEmptyArea() const;  // Width <= 0 or Height <= 0

  void Inflate(int64_t dx, int64_t dy);  // every side moves out by dx or dy
  void Inflate(const GdiPlusPoint& point);
  void Offset(int64_t dx, int64_t dy);
  void Offset(const GdiPlusPoint& point);

  // The result is written whether or not it is empty; the answer is whether it is not.
  // result may be a or b.
  static bool Intersect(GdiPlusRect& result, const GdiPlusRect& a, const GdiPlusRect& b);
  static bool Union(GdiPlusRect& result, const GdiPlusRect& a, const GdiPlusRect& b);

  // The very block, for native calls: writes through it change this rectangle.
  fw::MemoryBlock Operator_Convert() const { return mBacking; }
  operator fw::MemoryBlock() const { return Operator_Convert(); }

private:
  fw::MemoryBlock mBacking;
};
