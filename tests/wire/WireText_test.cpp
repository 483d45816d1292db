/*
 * Pins how chat text becomes the bytes sent to the server and how those bytes are cut to a limit.
 */
#include "wire/WireText.h"

#include <gtest/gtest.h>

namespace {

// One character without a place in the target encoding keeps the whole text in UTF-8, so the
// snowman row leaves its é at two bytes as well.
TEST(WireText, ChatTextInTheServersEncoding) {
  const struct {
    const char* text;
    const char* encoding;
    const char* out;
    bool utf8;
  } cases[] = {
      {"caf\xC3\xA9", "windows-1252", "caf\xE9", false},
      {"caf\xC3\xA9", "", "caf\xE9", false},                          // none counts as Windows-1252
      {"\xE2\x82\xAC" "5", "windows-1252", "\x80" "5", false},        // the euro sign has a byte there
      {"caf\xC3\xA9 \xE2\x98\x83", "windows-1252", "caf\xC3\xA9 \xE2\x98\x83", true},  // a snowman does not
      {"caf\xC3\xA9", "UTF-8", "caf\xC3\xA9", true},
      {"\xD0\xA1\xD0\xB0\xD0\xB4", "windows-1251", "\xD1\xE0\xE4", false},  // the server's own encoding
      {"\xE6\x97\xA5\xE6\x9C\xAC", "Shift_JIS", "\x93\xFA\x96\x7B", false},
      {"caf\xC3\xA9", "no-such-encoding", "caf\xE9", false},
      {"", "windows-1252", "", true},
  };
  for (const auto& c : cases) {
    // Starts false in each row, so the rows that expect true, the empty text among them, prove
    // that the call sets it.
    bool utf8 = false;
    EXPECT_EQ(WireText::DefineChatOutEncoding(c.text, c.encoding, &utf8), c.out) << c.text;
    EXPECT_EQ(utf8, c.utf8) << c.text;
  }
  // Here the text stays in the one-byte encoding: both special spaces become plain ones and the
  // snowman a question mark.
  EXPECT_EQ(WireText::DefineOutEncoding("a\xC2\xA0" "b\xE2\x80\x83\xE2\x98\x83", "windows-1252"), "a b ?");
}

TEST(WireText, CutsNeverSplitACharacter) {
  const std::string s = "ab\xC3\xA9\xE2\x82\xAC";  // 2 + 2 + 3 bytes
  const struct {
    int64_t max;
    size_t keep;
  } cases[] = {{7, 7}, {6, 4}, {5, 4}, {4, 4}, {3, 2}, {0, 0}};
  // A limit of 6 ends inside the three-byte euro sign that starts at offset 4, so 4 bytes stay.
  for (const auto& c : cases) EXPECT_EQ(WireText::CutForWire(s, c.max, true), s.substr(0, c.keep)) << c.max;
  EXPECT_EQ(WireText::CutForWire("\xE9\xE9\xE9", 2, false), "\xE9\xE9") << "a one-byte encoding cuts anywhere";
  const std::string nihon = "a\x93\xFA\x96\x7B";  // "a" and two characters of two bytes in Shift_JIS
  EXPECT_EQ(WireText::CutForWire(nihon, 4, false, "Shift_JIS"), "a\x93\xFA") << "a cut never splits a character";
  EXPECT_EQ(WireText::CutForWire(nihon, 5, false, "Shift_JIS"), nihon);
}

}  // namespace
