/*
 * Pins down the text codecs in both directions: hex, Base64 with and without line breaks, and
 * percent-encoding of URL parts. Damaged hex and URL input is expected to give back what could be
 * read, not to throw.
 */
#include "platform/data/Codec.h"

#include <gtest/gtest.h>


namespace C = fw::Codec;

TEST(Codec, HexBothWays) {
  EXPECT_EQ(C::EncodeHex(std::string("\x00\x7F\xAB\xFF", 4)), "007FABFF");
  EXPECT_EQ(C::EncodeHex("\xAB", true), "ab");
  EXPECT_EQ(C::DecodeHex("007fAB ff"), std::string("\x00\x7F\xAB\xFF", 4));
  // A lone last digit is dropped: of 414 only the pair 41 counts, which is A.
  EXPECT_EQ(C::DecodeHex("414"), "A");
  EXPECT_EQ(C::DecodeHex("41zz42"), "A");
  EXPECT_EQ(C::DecodeHex("zz"), "");
}

TEST(Codec, Base64WithAndWithoutLines) {
  struct Case { const char* bytes; const char* text; };
  const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const Case& c : cases) {
    EXPECT_EQ(C::EncodeBase64(c.bytes), c.text);
    EXPECT_EQ(C::DecodeBase64(c.text), c.bytes);
  }
  std::string bytes(200, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  std::string wrapped = C::EncodeBase64(bytes, 76);
  EXPECT_EQ(wrapped.find("\r\n"), 76u);
  EXPECT_NE(wrapped.substr(wrapped.size() - 2), "\r\n");
  // Both sides are the start of the third line: 77 + 1 + 76 + 2 = 156, and the second line feed
  // stands at 155.
  EXPECT_EQ(wrapped.find('\n', 0) + 1 + 76 + 2, wrapped.find('\n', wrapped.find('\n') + 1) + 1);
  EXPECT_EQ(C::DecodeBase64(wrapped), bytes);
  EXPECT_EQ(C::DecodeBase64(C::EncodeBase64(bytes, 0)), bytes);
}

TEST(Codec, URLComponents) {
  EXPECT_EQ(C::EncodeURLComponent("a b&c=d/é~_.-"), "a%20b%26c%3Dd%2F%C3%A9~_.-");
  EXPECT_EQ(C::DecodeURLComponent("a%20b%26%C3%A9+x"), "a b&é+x");
  EXPECT_EQ(C::DecodeURLComponent("100%"), "100%");
  EXPECT_EQ(C::DecodeURLComponent("%zz%4"), "%zz%4");
  // A byte that is not valid UTF-8 becomes U+FFFD, whose three bytes are EF BF BD.
  EXPECT_EQ(C::DecodeURLComponent("%FF"), "\xEF\xBF\xBD");
  const std::string round = "Grüße, \"you\" + 100% ✓";
  EXPECT_EQ(C::DecodeURLComponent(C::EncodeURLComponent(round)), round);
}
