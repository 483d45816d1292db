// Rectangles: containment, overlap, intersection and union, inflate and offset, shared
// references against clones, and the 32-bit storage of the integer kind.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/GdiPlusRect.h"
#include "core/GdiPlusRectF.h"
#include "platform/base/Exceptions.h"

namespace {
// Checks the integer and the single-precision rectangle, handles to a 16-byte block that holds X,
// Y, width and height in this order. Right and bottom edges are not stored but derived as position
// plus extent. Copies share the block, Clone makes a new one, and results such as those of
// Intersect, Union and GetBounds are written into an object the caller passes in. Extents may go
// negative and are stored like that, so emptiness is a separate question from the values held.
constexpr int64_t k2p31 = int64_t{1} << 31;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Plain numbers let the tables spell a rectangle as {x, y, w, h}. They are 64-bit, like the
// interface, so an expected value is not cut before it is compared.
struct R { int64_t x, y, w, h; };
GdiPlusRect Make(R r) { return GdiPlusRect(r.x, r.y, r.w, r.h); }
::testing::AssertionResult Holds(const GdiPlusRect& rect, R want) {
  // Compares through the getters, and on failure the message shows all four stored values.
  if (rect.X() == want.x && rect.Y() == want.y && rect.Width() == want.w && rect.Height() == want.h)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "holds (" << rect.X() << ", " << rect.Y() << ", " << rect.Width() << ", "
                                       << rect.Height() << ")";
}
}  // namespace

TEST(GdiPlusRect, NewRectangleIsZeroAndEmpty) {
  GdiPlusRect r;
  EXPECT_TRUE(Holds(r, {0, 0, 0, 0}));
  EXPECT_TRUE(r.IsEmptyArea());
  EXPECT_EQ(r.Operator_Convert().ToString(), std::string(16, '\0'));
  EXPECT_EQ(GdiPlusRectF().Operator_Convert().ToString(), std::string(16, '\0'));
  EXPECT_TRUE(Holds(GdiPlusRect(GdiPlusPoint(1, 2), GdiPlusSize(3, 4)), {1, 2, 3, 4}));
}

TEST(GdiPlusRect, PointContainmentExcludesRightAndBottomEdges) {
  // The edges lie at 10 + 30 = 40 and 20 + 40 = 60. Left and top belong to the rectangle, right
  // and bottom do not, so (39, 59) is the last point inside.
  GdiPlusRect r(10, 20, 30, 40);
  struct Case { int64_t x, y; bool inside; };
  const Case cases[] = {
      {10, 20, true}, {39, 59, true}, {40, 20, false}, {10, 60, false}, {9, 30, false}, {20, 19, false},
      {10 + (int64_t{1} << 32), 20, false},  // coordinates are not cut to 32 bits
  };
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
  EXPECT_TRUE(r.Contains(GdiPlusPoint(39, 59)));
  EXPECT_FALSE(r.Contains(GdiPlusPoint(40, 59)));
  EXPECT_EQ(r.GetRight(), 40);
  EXPECT_EQ(r.GetBottom(), 60);
  EXPECT_FALSE(GdiPlusRect(5, 5, 0, 10).Contains(5, 5));   // empty: contains no point
  // With width -3 the right edge is 2, left of X = 5, so no x can lie between them.
  EXPECT_FALSE(GdiPlusRect(5, 5, -3, 10).Contains(4, 6));
}

TEST(GdiPlusRect, RectangleContainmentIsInclusive) {
  GdiPlusRect r(10, 20, 30, 40);
  // Rectangles are compared edge against edge, and equal edges pass: 40 <= 40 and 60 <= 60.
  EXPECT_TRUE(r.Contains(GdiPlusRect(40, 60, 0, 0)));  // although the point (40, 60) is outside
  EXPECT_TRUE(r.Contains(r));
  EXPECT_TRUE(r.Contains(GdiPlusRect(10, 20, 30, 40)));
  // The right edge is 10 + 31 = 41, one past 40.
  EXPECT_FALSE(r.Contains(GdiPlusRect(10, 20, 31, 40)));
  EXPECT_FALSE(r.Contains(GdiPlusRect(9, 20, 5, 5)));
  EXPECT_FALSE(GdiPlusRect(10, 20, 30, 40).Contains(GdiPlusRect(0, 0, 100, 100)));
}

TEST(GdiPlusRect, OverlapIsStrictAndSymmetric) {
  // Two rectangles overlap when each starts before the other ends, on both axes. With a shared
  // edge 10 < 10 fails. The zero width at x = 5 passes, since 5 < 10 and 0 < 5.
  struct Case { R a, b; bool overlap; };
  const Case cases[] = {
      {{0, 0, 10, 10}, {10, 0, 10, 10}, false},   // shares an edge
      {{0, 0, 10, 10}, {10, 10, 5, 5}, false},    // touches at a corner
      {{0, 0, 10, 10}, {20, 20, 5, 5}, false},    // apart
      {{0, 0, 10, 10}, {9, 9, 10, 10}, true},
      {{0, 0, 10, 10}, {0, 0, 10, 10}, true},
      {{5, 0, 0, 10}, {0, 0, 10, 10}, true},      // a zero width still overlaps
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Make(c.a).IntersectsWith(Make(c.b)), c.overlap);
    EXPECT_EQ(Make(c.b).IntersectsWith(Make(c.a)), c.overlap);
  }
}

TEST(GdiPlusRect, IntersectAndUnionStoreTheirResultEvenWhenEmpty) {
  // The stored edges are the inner ones for an intersection and the outer ones for a union; the
  // answer only tells whether the outcome has an area. For the disjoint pair the left edge is
  // max(0, 20) = 20 and the right min(10, 25) = 10, which gives the width -10.
  struct Case { bool unite; R a, b, stored; bool answer; };
  const Case cases[] = {
      {false, {0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, true},
      {false, {0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, -10, -10}, false},  // disjoint
      {false, {0, 0, 10, 10}, {10, 0, 10, 10}, {10, 0, 0, 10}, false},
      {false, {5, 0, 0, 10}, {0, 0, 10, 10}, {5, 0, 0, 10}, false},
      {true, {0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 25, 25}, true},
      {true, {0, 0, 0, 0}, {10, 10, 5, 5}, {0, 0, 15, 15}, true},  // an empty operand still counts
      {true, {3, 3, 0, 0}, {3, 3, 0, 0}, {3, 3, 0, 0}, false},
  };
  for (const Case& c : cases) {
    auto run = [&](GdiPlusRect& result, const GdiPlusRect& a, const GdiPlusRect& b) {
      return c.unite ? GdiPlusRect::Union(result, a, b) : GdiPlusRect::Intersect(result, a, b);
    };
    GdiPlusRect result(1, 2, 3, 4);
    // This second handle shows whether the result's own block was written or the handle merely
    // pointed at a new one.
    GdiPlusRect kept = result;
    EXPECT_EQ(run(result, Make(c.a), Make(c.b)), c.answer);
    EXPECT_TRUE(Holds(kept, c.stored));  // written into the caller's object
    // The result may be one of the operands.
    GdiPlusRect a = Make(c.a), b = Make(c.b);
    // The operands' edges must be read before anything is stored. In the first row, writing X = 5
    // into a too early would move its right edge from 10 to 15 and give the width 10 instead of 5.
    EXPECT_EQ(run(a, a, b), c.answer);
    EXPECT_TRUE(Holds(a, c.stored));
    // The run before overwrote a, so it is built again; b still holds its operand and now becomes
    // the target.
    a = Make(c.a);
    EXPECT_EQ(run(b, a, b), c.answer);
    EXPECT_TRUE(Holds(b, c.stored));
  }
}

TEST(GdiPlusRect, InflateAndOffset) {
  GdiPlusRect r(0, 0, 8, 8);
  // Each side moves by the amount, so X is 0 + 5 and the width 8 - 2 * 5 = -2. Nothing is clamped
  // at zero.
  r.Inflate(-5, -5);
  EXPECT_TRUE(Holds(r, {5, 5, -2, -2}));
  EXPECT_TRUE(r.IsEmptyArea());
  GdiPlusRect g(10, 10, 4, 4);
  g.Inflate(GdiPlusPoint(2, 3));
  // X is 10 - 2 and Y is 10 - 3, while the extents grow by twice the amount: 4 + 4 and 4 + 6.
  EXPECT_TRUE(Holds(g, {8, 7, 8, 10}));
  g.Offset(-8, 3);
  EXPECT_TRUE(Holds(g, {0, 10, 8, 10}));
  g.Offset(GdiPlusPoint(1, -1));
  EXPECT_TRUE(Holds(g, {1, 9, 8, 10}));

  GdiPlusRect edge(k2p31 - 1, 0, 1, 1);
  EXPECT_EQ(edge.GetRight(), k2p31);  // 64-bit edges never wrap
  edge.Offset(1, 0);
  EXPECT_EQ(edge.X(), -k2p31);  // the stored value does
  // The low 32 bits of the smallest 64-bit number are all zero, so neither X nor the width
  // changes.
  edge.Inflate(std::numeric_limits<int64_t>::min(), 0);  // no overflow, just the low 32 bits
  EXPECT_EQ(edge.X(), -k2p31);
  EXPECT_EQ(edge.Width(), 1);
}

TEST(GdiPlusRect, AssignmentSharesWhileCloneCopies) {
  GdiPlusRect r(1, 2, 3, 4);
  GdiPlusRect shared = r;
  GdiPlusRect copy = r.Clone();
  // The growth by 1 on each side turns (1, 2, 3, 4) into (0, 1, 5, 6), seen through the shared
  // handle but not in the clone.
  r.Inflate(1, 1);
  EXPECT_TRUE(Holds(shared, {0, 1, 5, 6}));
  EXPECT_TRUE(Holds(copy, {1, 2, 3, 4}));
  EXPECT_TRUE(copy.Equals(GdiPlusRect(1, 2, 3, 4)));
  EXPECT_FALSE(copy.Equals(shared));

  GdiPlusRect bounds;
  // The alias proves that GetBounds fills the object passed in, so other holders of it see the new
  // values.
  GdiPlusRect boundsAlias = bounds;
  r.GetBounds(bounds);
  EXPECT_TRUE(Holds(boundsAlias, {0, 1, 5, 6}));
  GdiPlusPoint location;
  GdiPlusSize size;
  r.GetLocation(location);
  r.GetSize(size);
  EXPECT_TRUE(location.Equals(GdiPlusPoint(0, 1)));
  EXPECT_TRUE(size.Equals(GdiPlusSize(5, 6)));

  fw::MemoryBlock mb = r;
  // Offset 8 is the width, the third 32-bit field.
  mb.SetInt32Value(8, 99);
  EXPECT_EQ(r.Width(), 99);
}

TEST(GdiPlusRect, StorageKeepsTheLow32Bits) {
  GdiPlusRect r;
  r.SetX((int64_t{1} << 32) + 7);
  EXPECT_EQ(r.X(), 7);
  r.SetHeight(k2p31);
  EXPECT_EQ(r.Height(), -k2p31);
  // Offset 12 is the height; the block itself holds the wrapped number, not just the getter's view
  // of it.
  EXPECT_EQ(r.Operator_Convert().Int32Value(12), static_cast<int32_t>(-k2p31));
}

TEST(GdiPlusRect, NilArgumentsRaiseAfterTheStepsBefore) {
  GdiPlusRect partial(9, 9, 9, 9);
  EXPECT_THROW(GdiPlusRect(GdiPlusPoint(1, 2), GdiPlusSize(nullptr)), fw::NilObjectException);
  EXPECT_THROW(partial.Contains(GdiPlusRect(nullptr)), fw::NilObjectException);
  EXPECT_THROW(partial.Equals(GdiPlusRect(nullptr)), fw::NilObjectException);
  GdiPlusRect nilResult(nullptr);
  EXPECT_THROW(GdiPlusRect::Intersect(nilResult, partial, partial), fw::NilObjectException);
  // Ones everywhere make a partial write visible. Union has to read both operands before it stores
  // the first field.
  GdiPlusRect result(1, 1, 1, 1);
  EXPECT_THROW(GdiPlusRect::Union(result, partial, GdiPlusRect(nullptr)), fw::NilObjectException);
  EXPECT_TRUE(Holds(result, {1, 1, 1, 1}));  // nothing written before the failure
  GdiPlusPoint nilPoint(nullptr);
  EXPECT_THROW(partial.GetLocation(nilPoint), fw::NilObjectException);
}

TEST(GdiPlusRectF, EmptinessEqualityAndNaN) {
  const float eps = std::ldexp(1.0f, -23);
  // An extent up to and including 2^-23 counts as no area, and the next single above it counts as
  // one. This is looser than the exact zero test of the size type.
  EXPECT_TRUE(GdiPlusRectF(0, 0, eps, 1).IsEmptyArea());
  EXPECT_FALSE(GdiPlusRectF(0, 0, std::nextafter(eps, 1.0f), 1).IsEmptyArea());
  // Comparisons with NaN are false, so a NaN width does not pass for small.
  EXPECT_FALSE(GdiPlusRectF(0, 0, kNaN, 1).IsEmptyArea());
  EXPECT_TRUE(GdiPlusRectF(0, 0, 1, -1).IsEmptyArea());
  EXPECT_TRUE(GdiPlusRectF(0, 0, 1, 1).Equals(GdiPlusRectF(-0.0f, 0, 1, 1)));
  GdiPlusRectF nan(0, kNaN, 1, 1);
  EXPECT_FALSE(nan.Equals(nan));
  // For the same reason a NaN coordinate is never inside, and a rectangle with a NaN edge neither
  // overlaps nor is contained.
  EXPECT_FALSE(GdiPlusRectF(0, 0, 10, 10).Contains(kNaN, 1.0f));
  EXPECT_FALSE(nan.IntersectsWith(GdiPlusRectF(0, 0, 10, 10)));
  EXPECT_FALSE(GdiPlusRectF(0, 0, 10, 10).Contains(nan));
  GdiPlusRectF result;
  GdiPlusRectF::Union(result, nan, GdiPlusRectF(0, 0, 10, 10));
  EXPECT_TRUE(std::isnan(result.Y()));  // a NaN edge is carried, not dropped
}

TEST(GdiPlusRectF, GeometryInSinglePrecision) {
  GdiPlusRectF r(10, 20, 30, 40);
  EXPECT_TRUE(r.Contains(10.0f, 20.0f));
  EXPECT_TRUE(r.Contains(GdiPlusPointF(39.99f, 59.99f)));
  EXPECT_FALSE(r.Contains(40.0f, 20.0f));
  // The same two rules as for integers: a corner at (40, 60) is fine for a contained rectangle,
  // though a point at x = 40 is outside.
  EXPECT_TRUE(r.Contains(GdiPlusRectF(40, 60, 0, 0)));
  EXPECT_FALSE(GdiPlusRectF(0, 0, 10, 10).IntersectsWith(GdiPlusRectF(10, 0, 10, 10)));
  EXPECT_TRUE(GdiPlusRectF(0, 0, 10, 10).IntersectsWith(GdiPlusRectF(9.5f, 9.5f, 1, 1)));

  GdiPlusRectF result;
  EXPECT_TRUE(GdiPlusRectF::Intersect(result, GdiPlusRectF(0, 0, 10, 10), GdiPlusRectF(5, 5, 10, 10)));
  EXPECT_TRUE(result.Equals(GdiPlusRectF(5, 5, 5, 5)));
  // The negative extents are stored here as well, together with the answer false.
  EXPECT_FALSE(GdiPlusRectF::Intersect(result, GdiPlusRectF(0, 0, 10, 10), GdiPlusRectF(20, 20, 5, 5)));
  EXPECT_TRUE(result.Equals(GdiPlusRectF(20, 20, -10, -10)));
  EXPECT_TRUE(GdiPlusRectF::Union(result, GdiPlusRectF(0, 0, 10, 10), GdiPlusRectF(20, 20, 5, 5)));
  EXPECT_TRUE(result.Equals(GdiPlusRectF(0, 0, 25, 25)));

  // Extents grow in double and are rounded once: 1 + 2 * 2^-24 rounds up to the next single.
  GdiPlusRectF grow(0, 0, 1, 1);
  const float tiny = std::ldexp(1.0f, -24);
  // Adding 2^-24 to 1 twice in single precision would round back to 1 each time. Doubled first it
  // is 2^-23, exactly one step above 1.
  grow.Inflate(tiny, 0);
  EXPECT_EQ(grow.Width(), std::nextafter(1.0f, 2.0f));
  EXPECT_EQ(grow.X(), -tiny);
  GdiPlusRectF g(10, 10, 4, 4);
  g.Inflate(GdiPlusPointF(2, 3));
  EXPECT_TRUE(g.Equals(GdiPlusRectF(8, 7, 8, 10)));
  // Offset moves the corner only: 8 + 0.5 and 7 - 7, with the extents unchanged.
  g.Offset(0.5f, -7);
  EXPECT_TRUE(g.Equals(GdiPlusRectF(8.5f, 0, 8, 10)));

  GdiPlusRectF shared = g, copy = g.Clone();
  // Only the handle made by plain copying follows this change; the clone keeps the width 8.
  g.SetWidth(1);
  EXPECT_EQ(shared.Width(), 1.0f);
  EXPECT_EQ(copy.Width(), 8.0f);
  fw::MemoryBlock mb = g;
  // Offset 12 is the height here too, stored as a single.
  mb.SetSingleValue(12, 2.5f);
  EXPECT_EQ(g.Height(), 2.5f);
}
