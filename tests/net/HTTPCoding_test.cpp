/*
 * Checks the helpers of HTTPCoding against fixed answers, then gives Inflate whole, damaged and
 * oversized input. Inflate takes the packed bytes, their wrapper and a cap on the output, and its
 * result is empty when it refuses. The value_or("?") turns a refusal into a text that differs from
 * the expected body, so one comparison covers both.
 */
#include "net/HTTPCoding.h"

#include <gtest/gtest.h>

#include "tests/net/CompressedPage.h"

TEST(HTTPCodingTest, DigestAndBase64KnownAnswers) {
  EXPECT_EQ(HTTPCoding::MD5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(HTTPCoding::MD5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(HTTPCoding::MD5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
            "57edf4a22be3c955ac49da2e2107b67a");
  EXPECT_EQ(HTTPCoding::Base64Encode(""), "");
  EXPECT_EQ(HTTPCoding::Base64Encode("f"), "Zg==");
  EXPECT_EQ(HTTPCoding::Base64Encode("fo"), "Zm8=");
  EXPECT_EQ(HTTPCoding::Base64Encode("foobar"), "Zm9vYmFy");
  EXPECT_EQ(HTTPCoding::CRC32("123456789"), 0xcbf43926u);
}

TEST(HTTPCodingTest, InflateHasACapAndRefusesDamage) {
  using HTTPCoding::Wrapper;
  const std::string page = kc_net_test::PlainPage();
  EXPECT_EQ(HTTPCoding::Inflate(kc_net_test::kGzipPage, Wrapper::Gzip, 1 << 20).value_or("?"), page);
  EXPECT_EQ(HTTPCoding::Inflate(kc_net_test::kDeflatePage, Wrapper::Zlib, 1 << 20).value_or("?"), page);
  // A small input that grows large stops at the cap, whatever its trailer claims.
  EXPECT_FALSE(HTTPCoding::Inflate(kc_net_test::kGzipPage, Wrapper::Gzip, page.size() - 1));
  std::string lying = kc_net_test::kGzipPage;
  // A gzip stream ends with its plain length in four bytes, low byte first, so these writes
  // falsify the two low ones.
  lying[lying.size() - 4] = 1;  // the trailer's length field is not used
  lying[lying.size() - 3] = 0;
  EXPECT_EQ(HTTPCoding::Inflate(lying, Wrapper::Gzip, 1 << 20).value_or("?"), page);
  std::string cut = kc_net_test::kGzipPage.substr(0, 40);
  EXPECT_FALSE(HTTPCoding::Inflate(cut, Wrapper::Gzip, 1 << 20));
  std::string flipped = kc_net_test::kGzipPage;
  flipped[30] ^= 0x55;
  // Passes on a refusal or on different bytes; getting the undamaged page back is what fails.
  EXPECT_FALSE(HTTPCoding::Inflate(flipped, Wrapper::Gzip, 1 << 20).value_or("?") == page);
  EXPECT_FALSE(HTTPCoding::Inflate("plain text", Wrapper::Zlib, 1 << 20));
  // Our own stored forms round-trip.
  std::string big(200000, 'x');
  // A stored deflate block holds at most 65535 bytes, so 200000 bytes need at least four.
  EXPECT_EQ(HTTPCoding::Inflate(HTTPCoding::Gzip(big), Wrapper::Gzip, 1 << 20).value_or("?"), big);
  EXPECT_EQ(HTTPCoding::Inflate(HTTPCoding::ZlibStored(big), Wrapper::Zlib, 1 << 20).value_or("?"), big);
}
