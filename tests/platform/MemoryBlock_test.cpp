/*
 * Checks how a block of bytes stores numbers and strings, shares its storage between copies and
 * refuses access outside its bounds. Each test builds its own blocks, so none depends on another.
 */
#include "platform/base/MemoryBlock.h"

#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"

using fw::MemoryBlock;

TEST(MemoryBlock, TypedValuesInBothByteOrders) {
  struct Case { bool little; const char* bytes; };
  for (const Case& c : {Case{true, "\x04\x03\x02\x01"}, Case{false, "\x01\x02\x03\x04"}}) {
    MemoryBlock mb(16);
    mb.SetLittleEndian(c.little);
    mb.SetUInt32Value(2, 0x01020304);
    EXPECT_EQ(mb.StringValue(2, 4), std::string(c.bytes, 4));
    EXPECT_EQ(mb.UInt32Value(2), 0x01020304u);
    mb.SetInt16Value(0, -2);
    EXPECT_EQ(mb.Int16Value(0), -2);
    // The same two bytes read unsigned: 65536 - 2 = 65534, or 0xFFFE.
    EXPECT_EQ(mb.UInt16Value(0), 0xFFFE);
    mb.SetInt64Value(8, -1234567890123LL);
    EXPECT_EQ(mb.Int64Value(8), -1234567890123LL);
    mb.SetDoubleValue(8, 2.5);
    EXPECT_EQ(mb.DoubleValue(8), 2.5);
    mb.SetSingleValue(0, -0.75f);
    EXPECT_EQ(mb.SingleValue(0), -0.75f);
  }
}

TEST(MemoryBlock, NewBytesAreZeroAndCopiesShare) {
  MemoryBlock a(8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(a.Byte(i), 0);
  // Plain copying keeps one storage, so later writes and even a resize through one handle show in
  // the other; only Clone separates them.
  MemoryBlock shared = a;
  MemoryBlock copy = a.Clone();
  a.SetByte(3, 7);
  EXPECT_EQ(shared.Byte(3), 7);
  EXPECT_EQ(copy.Byte(3), 0);
  a.SetSize(12);
  EXPECT_EQ(shared.Size(), 12);
  EXPECT_EQ(shared.Byte(11), 0);
}

TEST(MemoryBlock, AccessOutsideRaises) {
  MemoryBlock mb(4);
  EXPECT_THROW(mb.UInt32Value(1), fw::OutOfBoundsException);
  EXPECT_THROW(mb.Byte(-1), fw::OutOfBoundsException);
  // 2 + INT64_MAX does not fit in 64 bits, so a bounds check that simply added the two could
  // overflow.
  EXPECT_THROW(mb.StringValue(2, INT64_MAX), fw::OutOfBoundsException);
  EXPECT_THROW(mb.SetPString(2, "abc"), fw::OutOfBoundsException);
  EXPECT_NO_THROW(mb.UInt32Value(0));
  MemoryBlock nil;
  EXPECT_THROW(nil.Size(), fw::NilObjectException);
}

TEST(MemoryBlock, PascalAndCStrings) {
  MemoryBlock mb(300);
  // One length byte counts to 255 at most, so the 300 characters are cut to 255.
  mb.SetPString(0, std::string(300, 'x'));
  EXPECT_EQ(mb.UInt8Value(0), 255);
  EXPECT_EQ(mb.PString(0).size(), 255u);
  MemoryBlock c = MemoryBlock::FromString(std::string("ab\0cd", 5));
  EXPECT_EQ(c.CString(0), "ab");
  EXPECT_EQ(c.CString(3), "cd");  // ends at the block's end
}
