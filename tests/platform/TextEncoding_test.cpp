/*
 * Checks conversion between UTF-8 and other encodings, lookup of encodings by name, and repair and
 * cutting of UTF-8 strings. Most cases sit in tables of input and expected bytes, with the failing
 * input or name added to the message. Text passes through UTF-8 on its way between encodings, so
 * both directions are checked against the same rows. The tests need no window or display.
 */
#include "platform/base/TextEncoding.h"

#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"

using fw::TextEncoding;

TEST(TextEncoding, SingleByteEncodingsDecodeAndEncode) {
  struct Case { TextEncoding enc; std::string bytes; std::string text; };
  const Case cases[] = {
      {TextEncoding::WindowsLatin1(), "\x80 caf\xE9 \x93q\x94", "€ café “q”"},
      {TextEncoding::MacRoman(), "caf\x8E \xA5", "café •"},
      {TextEncoding::ISOLatin1(), "\xA3\xFF", "£ÿ"},
      {TextEncoding::ASCII(), "plain", "plain"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.enc.ToUTF8(c.bytes), c.text) << c.enc.InternetName();
    EXPECT_EQ(c.enc.FromUTF8(c.text), c.bytes) << c.enc.InternetName();
  }
  // Characters the encoding lacks become "?"; the undefined Windows-1252 bytes survive.
  EXPECT_EQ(TextEncoding::ISOLatin1().FromUTF8("a€b"), "a?b");
  // Bytes 0x81 and 0x9D have no assigned character, so only the round trip is checked, not what
  // they decode to.
  EXPECT_EQ(TextEncoding::WindowsLatin1().FromUTF8(TextEncoding::WindowsLatin1().ToUTF8("\x81\x9D")), "\x81\x9D");
  // The euro sign is 0x80 in Windows-1252 and 0xDB in Mac Roman.
  EXPECT_EQ(fw::ConvertEncoding("\x80", TextEncoding::WindowsLatin1(), TextEncoding::MacRoman()), "\xDB");
}

TEST(TextEncoding, LookUpByInternetName) {
  EXPECT_EQ(TextEncoding::FromInternetName("iso-8859-1"), TextEncoding::ISOLatin1());
  EXPECT_EQ(TextEncoding::FromInternetName("WINDOWS-1252").InternetName(), "windows-1252");
  EXPECT_TRUE(TextEncoding::FromInternetName("utf8").IsUTF8());
  EXPECT_THROW(TextEncoding::FromInternetName("no-such-encoding"), fw::UnsupportedFormatException);
  const auto& all = TextEncoding::All();
  ASSERT_GE(all.size(), 5u);
  EXPECT_TRUE(all[0].IsUTF8());
  // The length is given because the expected bytes 41 00 AC 20 hold a NUL, which would otherwise
  // end the string after "A".
  EXPECT_EQ(TextEncoding::FromInternetName("UTF-16LE").FromUTF8("A€"), std::string("A\0\xAC\x20", 4));
  EXPECT_EQ(TextEncoding::FromInternetName("Shift_JIS").ToUTF8("\x82\xA0"), "あ");
}

// A server's names for its encoding are endless where the converter takes any suffix: the
// converters kept by name stay bounded, and a name past the bound still converts.
TEST(TextEncoding, ConvertersKeptByNameStayBounded) {
  // 400 distinct names outnumber the limit of 256, so keeping every one would fail at the latest
  // on the 257th.
  for (int i = 0; i < 400; ++i) {
    const std::string name = "UTF-8//x" + std::to_string(i);
    const TextEncoding e = TextEncoding::FromInternetName(name);
    EXPECT_EQ(e.InternetName(), name);
    ASSERT_LE(TextEncoding::NamesKept(), 256u) << "after " << i + 1 << " names";
  }
}

TEST(TextEncoding, UTF8RepairAndCutting) {
  EXPECT_TRUE(fw::IsValidUTF8(std::string("a\0b", 3)));
  EXPECT_FALSE(fw::IsValidUTF8("a\xC3"));
  // Each byte that starts no well-formed sequence becomes one U+FFFD; what follows is kept.
  const std::string R = "\xEF\xBF\xBD";
  // Literals such as "\xFF" "b" are split because a hex escape would take the b as another digit.
  // ED A0 80 would encode a surrogate, F4 90 80 80 a value above U+10FFFF, and E0 80 AF an
  // overlong slash.
  const std::pair<std::string, std::string> repairs[] = {
      {"", ""}, {"plain", "plain"}, {"a\xFF" "b", "a" + R + "b"}, {"\xC0", R},
      {"x\xE2\x82", "x" + R + R}, {"\xE2\x82" "A", R + R + "A"}, {"\xED\xA0\x80", R + R + R},
      {"\xF4\x90\x80\x80", R + R + R + R}, {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\xE0\x80\xAF", R + R + R}, {std::string("\0\x01", 2), std::string("\0\x01", 2)}};
  for (const auto& [in, want] : repairs) {
    EXPECT_EQ(fw::MakeValidUTF8(in), want) << testing::PrintToString(in);
    // Input counts as valid exactly when repair leaves it unchanged.
    EXPECT_EQ(fw::IsValidUTF8(in), in == want) << testing::PrintToString(in);
  }
  EXPECT_EQ(TextEncoding::UTF8().ToUTF8("\xC0\xAF!"), R + R + "!");
  const std::string s = "a€😀";  // 1 + 3 + 4 bytes
  // A limit inside a character drops that whole character: 7 falls within the emoji's bytes 4 to
  // 7, so the cut moves back to 4.
  const std::pair<size_t, std::string> cuts[] = {{0, ""}, {1, "a"}, {2, "a"}, {3, "a"}, {4, "a€"},
                                                 {7, "a€"}, {8, s}, {100, s}};
  for (const auto& [n, want] : cuts) EXPECT_EQ(fw::CutUTF8(s, n), want) << n;
}
