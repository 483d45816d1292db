/*
 * Checks the digests and HMACs against known values, and the piecewise SHA-256 hasher against the
 * one-call function. Digests come back as raw bytes, so they are turned into hex to compare and to
 * print.
 */
#include "platform/data/Digest.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/data/Codec.h"
#include "platform/data/SHA256Hasher.h"

namespace D = fw::Digest;
using fw::Codec::EncodeHex;

TEST(Digest, KnownValues) {
  struct Case { std::string (*fn)(std::string_view); const char* input; const char* hex; };
  const Case cases[] = {
      {D::MD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {D::MD5, "The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {D::SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {D::SHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeHex(c.fn(c.input), true), c.hex) << c.input;
}

TEST(Digest, HMACKnownValues) {
  // RFC 2202 / RFC 4231 test case 2 and an empty key.
  EXPECT_EQ(EncodeHex(D::HMAC_SHA1("Jefe", "what do ya want for nothing?"), true),
            "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
  EXPECT_EQ(EncodeHex(D::HMAC_SHA256("Jefe", "what do ya want for nothing?"), true),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(EncodeHex(D::HMAC_SHA256("", ""), true),
            "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(Digest, SecureRandomBytesDiffer) {
  std::string a = D::SecureRandomBytes(32), b = D::SecureRandomBytes(32);
  EXPECT_EQ(a.size(), 32u);
  // Two honest draws of 32 bytes match with a chance of 1 in 2^256, so equality would mean a
  // broken source.
  EXPECT_NE(a, b);
  EXPECT_TRUE(D::SecureRandomBytes(0).empty());
}

// Pieces of any sizes give the digest of the whole; a finished hasher starts afresh.
TEST(Digest, SHA256InPiecesIsTheDigestOfTheWhole) {
  std::string whole;
  // The i / 13 term keeps the bytes from repeating every 256, so blocks hashed in the wrong order
  // would show.
  for (int i = 0; i < 1000; ++i) whole += char(i * 7 + i / 13);
  // SHA-256 works on blocks of 64 bytes: 63 and 1 fill one exactly, 64 is a whole one, and 872
  // leaves 40 over. The empty list and the piece of 0 cover hashing nothing.
  const std::vector<std::vector<size_t>> splits = {{}, {1000}, {1, 999}, {63, 1, 64, 872}, {500, 0, 500}};
  for (const auto& sizes : splits) {
    fw::SHA256Hasher h;
    size_t at = 0;
    for (size_t n : sizes) {
      h.Update(std::string_view(whole).substr(at, n));
      at += n;
    }
    EXPECT_EQ(EncodeHex(h.Finish()), EncodeHex(D::SHA256(whole.substr(0, at)))) << sizes.size() << " pieces";
  }
  fw::SHA256Hasher h;
  h.Update("ab");
  h.Finish();
  // Had "ab" lingered, this would give the digest of "ababc".
  h.Update("abc");
  EXPECT_EQ(EncodeHex(h.Finish(), true), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}
