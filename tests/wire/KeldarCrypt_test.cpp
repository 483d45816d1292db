/*
 * Pins down the cipher from the bottom up: first the random generator, then the table drawn from
 * it, then the strings encrypted with that table. Generator and table are shared static state, so
 * the cipher tests call InitializeEncryption before they encrypt or decrypt.
 */
#include "wire/KeldarCrypt.h"

#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"

namespace {

// Every case starts from a program that has not filled its table yet.
class KeldarCryptTest : public ::testing::Test {
protected:
  // The seed and table outlive a test; left filled, they would make the first InitializeEncryption
  // of a later test return true.
  void SetUp() override {
    KeldarCrypt::gSeed = 0;
    KeldarCrypt::gEncryptTable.fill(0);
  }
};

std::string bytesOf(size_t n, uint32_t salt) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + salt * 7 + (i >> 3)) & 0xFF);
  return s;
}

TEST_F(KeldarCryptTest, GeneratorGivesThePublishedCheckValues) {
  KeldarCrypt::MySRand(1);
  EXPECT_EQ(KeldarCrypt::LongRandom(), 16807);
  // One draw came before the loop and 9998 happen in it, so the next is the 10000th, the usual
  // check for this generator from seed 1.
  for (int i = 2; i < 10000; ++i) KeldarCrypt::LongRandom();
  EXPECT_EQ(KeldarCrypt::LongRandom(), 1043618065);

  KeldarCrypt::MySRand(1);
  // MyRandom scales the draw instead of taking a remainder: 16807 is tiny against the generator's
  // range and gives 0, while 16807 % 256 would be 167.
  EXPECT_EQ(KeldarCrypt::MyRandom(256), 0);
  EXPECT_EQ(KeldarCrypt::MyRandom(256), 33);
  EXPECT_EQ(KeldarCrypt::MyRandom(256), 193);

  KeldarCrypt::MySRand(0);  // 0 would stick at 0 for ever
  EXPECT_EQ(KeldarCrypt::gSeed, 1);
}

TEST_F(KeldarCryptTest, TableIsFilledOnceFromTheSharedSeed) {
  EXPECT_FALSE(KeldarCrypt::InitializeEncryption());
  const auto table = KeldarCrypt::gEncryptTable;
  EXPECT_EQ(KeldarCrypt::gSeed, 1);
  EXPECT_TRUE(KeldarCrypt::InitializeEncryption());
  EXPECT_EQ(KeldarCrypt::gEncryptTable, table);

  // Drawing moves the seed, so the replay must restart from kTableSeed and go in index order.
  KeldarCrypt::MySRand(KeldarCrypt::kTableSeed);
  for (size_t i = 0; i < table.size(); ++i) ASSERT_EQ(table[i], KeldarCrypt::MyRandom(256)) << i;
}

TEST_F(KeldarCryptTest, RoundTripForEveryLengthTheTableServes) {
  KeldarCrypt::InitializeEncryption();
  for (size_t n = 1; n <= 256; ++n) {
    const std::string plain = bytesOf(n, static_cast<uint32_t>(n));
    const std::string cipher = KeldarCrypt::EncryptString(fw::MemoryBlock::FromString(plain));
    ASSERT_EQ(cipher.size(), n);
    // A short text can encrypt to itself: a single byte stays unchanged if t[0] is 0.
    if (n > 4) {
      EXPECT_NE(cipher, plain) << n;
    }
    EXPECT_EQ(KeldarCrypt::DecryptString(fw::MemoryBlock::FromString(cipher)), plain) << n;
  }
}

TEST_F(KeldarCryptTest, BytesAreChainedFromTheLastToTheFirst) {
  KeldarCrypt::InitializeEncryption();
  const auto& t = KeldarCrypt::gEncryptTable;
  EXPECT_EQ(KeldarCrypt::EncryptString(fw::MemoryBlock::FromString("A")), std::string(1, char('A' ^ t[0])));

  const std::string two = KeldarCrypt::EncryptString(fw::MemoryBlock::FromString("AB"));
  const auto last = static_cast<uint8_t>('B' ^ t[0]);
  EXPECT_EQ(static_cast<uint8_t>(two[1]), last);
  // 'A' also takes in the encrypted 'B', so a change in the last byte reaches the one before it.
  EXPECT_EQ(static_cast<uint8_t>(two[0]), static_cast<uint8_t>('A' ^ t[2] ^ last ^ t[1]));

  fw::MemoryBlock block = fw::MemoryBlock::FromString("AB");
  KeldarCrypt::EncryptString(block);
  EXPECT_EQ(block.ToString(), two) << "the block is transformed in place";
}

TEST_F(KeldarCryptTest, EmptyAndMissingBlocksGiveEmptyText) {
  KeldarCrypt::InitializeEncryption();
  EXPECT_EQ(KeldarCrypt::EncryptString(fw::MemoryBlock(0)), "");
  EXPECT_EQ(KeldarCrypt::DecryptString(fw::MemoryBlock()), "");
  EXPECT_EQ(KeldarCrypt::gSeed, 1);
}

TEST_F(KeldarCryptTest, LongTextIsRefusedUntouched) {
  KeldarCrypt::InitializeEncryption();
  // One byte beyond the longest length in the round trip. The length must be checked before any
  // byte is written, as the block is changed in place.
  const std::string plain = bytesOf(257, 3);
  fw::MemoryBlock block = fw::MemoryBlock::FromString(plain);
  EXPECT_THROW(KeldarCrypt::EncryptString(block), fw::OutOfBoundsException);
  EXPECT_EQ(block.ToString(), plain);
  EXPECT_THROW(KeldarCrypt::DecryptString(block), fw::OutOfBoundsException);
  EXPECT_EQ(block.ToString(), plain);
}

}  // namespace
