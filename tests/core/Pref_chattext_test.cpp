/*
 * Pins the exact bytes that chat text conversion gives: server bytes turned into UTF-8,
 * hexadecimal character references decoded in titles, breaks turned into spaces, and bytes written
 * as hex digits.
 */
#include <gtest/gtest.h>

#include "core/Pref.h"
#include "core/StringUtils.h"

TEST(ChatText, ServerBytesBecomeUTF8) {
  const auto latin1 = fw::TextEncoding::WindowsLatin1();
  const auto mac = fw::TextEncoding::MacRoman();
  EXPECT_EQ(Pref::DefineChatUTF8(""), "");
  EXPECT_EQ(Pref::DefineChatUTF8("caf\xC3\xA9", mac), "caf\xC3\xA9") << "valid UTF-8 stays";
  EXPECT_EQ(Pref::DefineChatUTF8("caf\xE9"), "caf\xC3\xA9");
  // Windows Latin-1 puts the euro sign, U+20AC, at 0x80, where ISO 8859-1 has a control code.
  EXPECT_EQ(Pref::DefineChatUTF8("\x80", latin1), "\xE2\x82\xAC");
  EXPECT_EQ(Pref::DefineChatUTF8("\x8E", mac), "\xC3\xA9");
  // DefineUTF8 trusts the encoding, even for bytes that happen to be valid UTF-8.
  EXPECT_EQ(Pref::DefineUTF8("\xC3\xA9"), "\xC3\x83\xC2\xA9");
  EXPECT_EQ(Pref::DefineUTF8("\xC3\xA9", fw::TextEncoding::UTF8()), "\xC3\xA9");
}

TEST(ChatText, VideoTitleReferences) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Caf&#xe9;", "Caf\xC3\xA9"},
      {"&#X41;&#x1F600;", "A\xF0\x9F\x98\x80"},
      {"&#x;&#x1234567;&#xD800;&#x110000;&#x0;", "&#x;&#x1234567;&#xD800;&#x110000;&#x0;"},
      {"&#x41 &#x42", "&#x41 &#x42"},
      {"&amp; &#65;", "&amp; &#65;"},
  };
  for (const auto& c : cases) EXPECT_EQ(Pref::DecodeVideoTitleEntities(c.in), c.out) << c.in;
}

TEST(ChatText, BreaksAndHexBytes) {
  // Each 0x0B gives its own space, with no merging, and the newline stays; the literal is split
  // because \x0Bb would read as one longer escape.
  EXPECT_EQ(StringUtils::ChatBreakToSpace("a\x0B" "b\x0B\x0B\n"), "a b  \n");
  EXPECT_EQ(StringUtils::Uint8toHex(0), "00");
  EXPECT_EQ(StringUtils::Uint8toHex(10), "0A");
  EXPECT_EQ(StringUtils::Uint8toHex(255), "FF");
}
