#pragma once
// A single-precision rectangle laid out like the GDI+ RectF structure: X, Y, Width and
// Height as 32-bit floats in a 16-byte block, machine byte order. A reference value:
// copies and assignments share the one block, Clone() makes an independent one. Every
// comparison is an IEEE one, so a NaN anywhere makes a test false. Nothing normalises a
// rectangle: width and height may be zero or negative.
#include <cstddef>

#include "core/GdiPlusPointF.h"
#include "core/GdiPlusSizeF.h"
#include "platform/base/MemoryBlock.h"

class GdiPlusRectF {
public:
  GdiPlusRectF();  // 0, 0, 0, 0
  GdiPlusRectF(const GdiPlusPointF& location, const GdiPlusSizeF& size);
  GdiPlusRectF(float x, float y, float width, float height);
  explicit GdiPlusRectF(std::nullptr_t) {}  // nil: every use raises NilObjectException

  GdiPlusRectF Clone() const;
  bool IsNil() const { return mBacking.IsNil(); }

  float X() const { return mBacking.SingleValue(0); }
  void SetX(float v) { mBacking.SetSingleValue(0, v); }
  float Y() const { return mBacking.SingleValue(4); }
  void SetY(float v) { mBacking.SetSingleValue(4, v); }
  float Width() const { return mBacking.SingleValue(8); }
  void SetWidth(float v) { mBacking.SetSingleValue(8, v); }
  float Height() const { return mBacking.SingleValue(12); }
  void SetHeight(float v) { mBacking.SetSingleValue(12, v); }

  float GetLeft() const { return X(); }
  float GetTop() const { return Y(); }
  float GetRight() const { return X() + Width(); }  // single-precision sums
  float GetBottom() const { return Y() + Height(); }

  // These write into the object the caller made; they never replace it.
  void GetLocation(GdiPlusPointF& point) const;
  void GetSize(GdiPlusSizeF& size) const;
  void GetBounds(GdiPlusRectF& rect) const;

  bool Contains(float x, float y) const;  // right and bottom edges are outside
  bool Contains(const GdiPlusPointF& point) const;
  bool Contains(const GdiPlusRectF& rect) const;  // inclusive: a rectangle contains itself
  bool IntersectsWith(const GdiPlusRectF& rect) const;  // strict: touching is not overlapping
  bool Equals(const GdiPlusRectF& rect) const;  // IEEE: 0 equals -0, NaN equals nothing
  // Width or Height at most the single-precision epsilon; a NaN extent is not empty.
  bool IsEmptyArea() const;

  void Inflate(float dx, float dy);  // every side moves out by dx or dy
  void Inflate(const GdiPlusPointF& point);
  void Offset(float dx, float dy);
  void Offset(const GdiPlusPointF& point);

  // The result is written whether or not it is empty; the answer is whether it is not.
  // result may be a or b. A NaN edge of either operand gives a NaN edge in the result.
  static bool Intersect(GdiPlusRectF& result, const GdiPlusRectF& a, const GdiPlusRectF& b);
  static bool Union(GdiPlusRectF& result, const GdiPlusRectF& a, const GdiPlusRectF& b);

  // The very block, for native calls: writes through it change this rectangle.
  fw::MemoryBlock Operator_Convert() const { return mBacking; }
  operator fw::MemoryBlock() const { return Operator_Convert(); }

private:
  fw::MemoryBlock mBacking;
};
