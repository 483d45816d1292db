// Points and sizes: their block layout, 32-bit storage behind a 64-bit interface, shared
// references against copies, arithmetic and equality.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/GdiPlusPoint.h"
#include "core/GdiPlusPointF.h"
#include "core/GdiPlusSize.h"
#include "core/GdiPlusSizeF.h"
#include "platform/base/Exceptions.h"

namespace {
// Checks four small value types that are handles to an 8-byte block holding two 32-bit fields, at
// offsets 0 and 4. Copying a value copies the handle, so a setter, or a write to the converted
// block, shows in every copy. Clone and the operators make new blocks. The integer kinds take and
// return 64-bit numbers but store only the low half. A handle without a block raises when it is
// used.
constexpr int64_t k2p31 = int64_t{1} << 31;
constexpr int64_t k2p32 = int64_t{1} << 32;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The raw bytes include zeros, so expected strings are built with an explicit length.
std::string Bytes(const fw::MemoryBlock& mb) { return mb.ToString(); }
}  // namespace

TEST(GdiPlusPoint, BlockIsLaidOutLikeTheNativeStructure) {
  EXPECT_EQ(Bytes(GdiPlusPoint()), std::string(8, '\0'));
  EXPECT_EQ(Bytes(GdiPlusPointF()), std::string(8, '\0'));
  EXPECT_EQ(Bytes(GdiPlusSize()), std::string(8, '\0'));
  EXPECT_EQ(Bytes(GdiPlusSizeF()), std::string(8, '\0'));
  // Little-endian two's complement: -2 is FE FF FF FF.
  EXPECT_EQ(Bytes(GdiPlusPoint(3, -2)), std::string("\x03\x00\x00\x00\xFE\xFF\xFF\xFF", 8));
  // 1.5 is 0x3FC00000 and -0.25 is 0xBE800000, each stored low byte first.
  EXPECT_EQ(Bytes(GdiPlusPointF(1.5f, -0.25f)), std::string("\x00\x00\xC0\x3F\x00\x00\x80\xBE", 8));
  EXPECT_EQ(Bytes(GdiPlusSize(3, -2)), Bytes(GdiPlusPoint(3, -2)));
}

TEST(GdiPlusPoint, ReadingSignExtendsAndWritingKeepsTheLow32Bits) {
  struct Case { int64_t written; int64_t read; };
  // Only the low 32 bits survive and are read back signed. 2^31 sets just the sign bit and reads
  // as -2^31; -2^31 - 1 leaves 7FFFFFFF and reads as 2^31 - 1.
  const Case cases[] = {
      {k2p32 + 5, 5}, {-1, -1}, {k2p31, -k2p31}, {k2p32 - 1, -1}, {k2p31 - 1, k2p31 - 1}, {-k2p31 - 1, k2p31 - 1},
  };
  for (const Case& c : cases) {
    GdiPlusPoint p(c.written, c.written);
    EXPECT_EQ(p.X(), c.read) << c.written;
    EXPECT_EQ(p.Y(), c.read) << c.written;
    GdiPlusSize s;
    s.SetHeight(c.written);
    EXPECT_EQ(s.Height(), c.read) << c.written;
    // The width was never set, so a write to the height that spilled over would show here.
    EXPECT_EQ(s.Width(), 0);
  }
}

TEST(GdiPlusPoint, AssignmentSharesWhileCloneCopies) {
  GdiPlusPoint p(1, 2);
  GdiPlusPoint shared = p;
  GdiPlusPoint copy = p.Clone();
  p.SetX(40);
  EXPECT_EQ(shared.X(), 40);
  EXPECT_EQ(copy.X(), 1);
  // SameBlock asks for identity, not equal contents.
  EXPECT_TRUE(shared.Operator_Convert().SameBlock(p.Operator_Convert()));
  EXPECT_FALSE(copy.Operator_Convert().SameBlock(p.Operator_Convert()));

  GdiPlusSizeF s(1.0f, 2.0f);
  GdiPlusSizeF sCopy = s.Clone();
  GdiPlusSizeF sShared = s;
  // Sharing works both ways: a change through the copy reaches the original.
  sShared.SetHeight(7.0f);
  EXPECT_EQ(s.Height(), 7.0f);
  EXPECT_EQ(sCopy.Height(), 2.0f);
}

TEST(GdiPlusPoint, ConvertedBlockIsTheValuesOwn) {
  GdiPlusPoint p(1, 2);
  fw::MemoryBlock mb = p;
  mb.SetInt32Value(4, 9);
  EXPECT_EQ(p.Y(), 9);
  p.SetX(-3);
  EXPECT_EQ(mb.Int32Value(0), -3);

  GdiPlusSize s;
  // Even a temporary block handle writes through to the size.
  s.Operator_Convert().SetInt32Value(4, 9);
  EXPECT_EQ(s.Height(), 9);
  fw::MemoryBlock kept = GdiPlusSizeF(2.0f, 3.0f);  // outlives its value
  EXPECT_EQ(kept.SingleValue(4), 3.0f);
}

TEST(GdiPlusPoint, ArithmeticMakesNewValuesAndWraps) {
  // The sum 2^31 does not fit the field and wraps to -2^31, while both operands keep their values.
  GdiPlusPoint a(k2p31 - 1, 0), b(1, 0);
  GdiPlusPoint sum = a + b;
  EXPECT_EQ(sum.X(), -k2p31);
  EXPECT_EQ(sum.Y(), 0);
  EXPECT_EQ(a.X(), k2p31 - 1);
  EXPECT_EQ(b.X(), 1);
  EXPECT_FALSE(sum.Operator_Convert().SameBlock(a.Operator_Convert()));

  GdiPlusPoint diff = GdiPlusPoint(5, 7) - GdiPlusPoint(2, 10);
  EXPECT_TRUE(diff.Equals(GdiPlusPoint(3, -3)));
  GdiPlusSize sdiff = GdiPlusSize(5, 7).Operator_Subtract(GdiPlusSize(2, 10));
  EXPECT_TRUE(sdiff.Equals(GdiPlusSize(3, -3)));

  // 2^24 is where singles lose odd integers: 16777217 has no single of its own and rounds back to
  // 16777216.
  GdiPlusPointF big = GdiPlusPointF(16777216.0f, 0.0f) + GdiPlusPointF(1.0f, 0.0f);
  EXPECT_EQ(big.X(), 16777216.0f);  // single precision, not double
  GdiPlusSizeF ssum = GdiPlusSizeF(0.5f, 1.0f) + GdiPlusSizeF(0.25f, -3.0f);
  EXPECT_TRUE(ssum.Equals(GdiPlusSizeF(0.75f, -2.0f)));
}

TEST(GdiPlusPoint, PointFromSizeAndFloatsStoredAsSingles) {
  // Width becomes X and height becomes Y.
  GdiPlusPoint p(GdiPlusSize(4, 9));
  EXPECT_TRUE(p.Equals(GdiPlusPoint(4, 9)));
  GdiPlusPointF pf(GdiPlusSizeF(4.5f, -9.0f));
  EXPECT_TRUE(pf.Equals(GdiPlusPointF(4.5f, -9.0f)));

  GdiPlusPointF f;
  f.SetX(0.1f);
  // This is the exact value of the single nearest to 0.1; a field kept as a double would give
  // another.
  EXPECT_EQ(static_cast<double>(f.X()), 0.100000001490116119384765625);
  f.SetY(std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isinf(f.Y()));
}

TEST(GdiPlusPoint, EqualityIsExactAndEmptinessStrict) {
  GdiPlusPointF nan(kNaN, 0.0f);
  // Equals compares the fields and takes no shortcut for the same handle, so a NaN makes a value
  // unequal to itself. Zero and minus zero are equal.
  EXPECT_FALSE(nan.Equals(nan));
  EXPECT_TRUE(GdiPlusPointF(0.0f, 1.0f).Equals(GdiPlusPointF(-0.0f, 1.0f)));
  EXPECT_FALSE(GdiPlusPoint(1, 2).Equals(GdiPlusPoint(1, 3)));
  EXPECT_FALSE(GdiPlusPoint(1, 2).Equals(GdiPlusPoint(2, 2)));
  EXPECT_TRUE(GdiPlusPoint(k2p32 + 1, 0).Equals(GdiPlusPoint(1, 0)));  // the stored values

  // Empty means both fields are exactly zero. A negative size, a NaN or a tiny 1e-30 is not empty.
  EXPECT_TRUE(GdiPlusSize(0, 0).Empty());
  EXPECT_FALSE(GdiPlusSize(0, -1).Empty());
  EXPECT_FALSE(GdiPlusSize(1, 0).Empty());
  EXPECT_TRUE(GdiPlusSizeF(-0.0f, 0.0f).Empty());
  EXPECT_FALSE(GdiPlusSizeF(kNaN, 0.0f).Empty());
  EXPECT_FALSE(GdiPlusSizeF(0.0f, 1e-30f).Empty());
}

TEST(GdiPlusPoint, NilValueRaisesInsteadOfAnswering) {
  // A nil handle has no block at all, unlike a default value, whose block is zeroed. It raises
  // both as the argument and as the object called.
  GdiPlusPoint nil(nullptr);
  EXPECT_TRUE(nil.IsNil());
  EXPECT_THROW(GdiPlusPoint(1, 2).Equals(nil), fw::NilObjectException);
  EXPECT_THROW(GdiPlusPoint(1, 2) + nil, fw::NilObjectException);
  EXPECT_THROW(nil.Clone(), fw::NilObjectException);
  EXPECT_THROW(GdiPlusPoint(GdiPlusSize(nullptr)), fw::NilObjectException);
  EXPECT_THROW(GdiPlusSizeF(1, 2).Equals(GdiPlusSizeF(nullptr)), fw::NilObjectException);
  EXPECT_THROW(GdiPlusPointF(nullptr).SetX(1), fw::NilObjectException);
}
