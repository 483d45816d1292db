/*
 * Checks the text helpers byte by byte, mostly through tables of an input and its expected output.
 * The byte-order converters work through one shared block, AsciiConverter, and the accent filter
 * reads a shared list, AccentFilters. Tests that depend on the starting state of either one set it
 * first, because an earlier test may have filled it.
 */
#include "core/StringUtils.h"

#include <gtest/gtest.h>

using namespace StringUtils;

TEST(StringUtils, LengthPrefixedAndTerminatedForms) {
  EXPECT_EQ(makePstring(""), std::string(1, '\0'));
  EXPECT_EQ(makePstring("abc"), "\x03" "abc");
  std::string longText(300, 'x');
  // One length byte can count no further than 255, so 300 characters are cut to 255 and the result
  // is 256 bytes.
  std::string p = makePstring(longText);
  ASSERT_EQ(p.size(), 256u);
  EXPECT_EQ(static_cast<unsigned char>(p[0]), 255);
  EXPECT_EQ(p.substr(1), std::string(255, 'x'));
  EXPECT_EQ(makeCString("ab"), std::string("ab\0", 3));
}

TEST(StringUtils, HackOffData) {
  struct Case {
    const char* text;
    const char* separator;
    const char* before;
    const char* after;
  } cases[] = {
      {"host:9998", ":", "host", "9998"},
      {"host", ":", "host", "host"},
      {"a:1:2", ":", "a", "1:2"},
      {":x", ":", "", "x"},
      {"x:", ":", "x", ""},
      {"a--b", "--", "a", "b"},
      {"abc", "", "abc", "abc"},
  };
  // The split is at the first separator, so "a:1:2" gives "a" and "1:2". When the separator is
  // empty or not found, both functions return the whole text.
  for (const Case& c : cases) {
    EXPECT_EQ(hackoffdata(c.text, c.separator), c.before) << c.text;
    EXPECT_EQ(hackoffdata1(c.text, c.separator), c.after) << c.text;
  }
}

TEST(StringUtils, ByteOrderConverters) {
  LoadAsciiConverter();
  ASSERT_EQ(AsciiConverter.Size(), 4);
  EXPECT_EQ(Long2Ascii(0x74616C6B, false), "talk");
  EXPECT_EQ(Long2Ascii(0x74616C6B, true), "klat");
  EXPECT_EQ(Long2Ascii(-2, false), "\xFF\xFF\xFF\xFE");
  // Only the low 32 bits are written: 0x100000001 comes out as 00 00 00 01.
  EXPECT_EQ(Long2Ascii(0x1'0000'0001LL, false), std::string("\0\0\0\x01", 4));
  EXPECT_EQ(Ascii2Long("talk", false), 0x74616C6B);
  EXPECT_EQ(Ascii2Long("klat", true), 0x74616C6B);
  EXPECT_EQ(Ascii2Long("\xFF\xFF\xFF\xFE", false), -2);
  EXPECT_EQ(Short2Ascii(0x0102, false), "\x01\x02");
  EXPECT_EQ(Short2Ascii(0x0102, true), "\x02\x01");
  EXPECT_EQ(Ascii2Short("\xFF\xFE", false), -2);
  EXPECT_EQ(Ascii2Short("\x01\x02", true), 0x0201);
  // A short text must not pick up bytes left in the shared block by the call before.
  EXPECT_EQ(Ascii2Long("\xFF\xFF\xFF\xFF", false), -1);
  EXPECT_EQ(Ascii2Long("\x01", false), 0x01000000);
}

TEST(StringUtils, ConvertersWorkBeforeTheBlockIsLoaded) {
  // Puts an empty block in place of the one LoadAsciiConverter sets up; the conversion has to work
  // without that call.
  AsciiConverter = fw::MemoryBlock();
  EXPECT_EQ(Ascii2Long(std::string("\0\0\0\x05", 4), false), 5);
}

TEST(StringUtils, StrToBlock) {
  EXPECT_TRUE(str2block("", true).IsNil());
  fw::MemoryBlock b = str2block("\x01\x02", false);
  EXPECT_FALSE(b.LittleEndian());
  EXPECT_EQ(b.UInt16Value(0), 0x0102);
  EXPECT_TRUE(str2block("\x01\x02", true).LittleEndian());
}

TEST(StringUtils, CleanUserName) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Ann", "Ann"},
      {"A\x01n\x7Fn\n", "Ann"},
      {"Bo\x01" "b\x7F", "Bob"},
      {" x ", " x "},
      {"   ", ""},
      {"\xC2\xA0\xE2\x80\x8B \xEF\xBB\xBF", ""},  // no-break space, zero-width space, BOM
      {"\xC2\xA0" "x", "\xC2\xA0" "x"},
      {"\xE3\x80\x80", ""},  // ideographic space
      {"J\xC3\xB6rg", "J\xC3\xB6rg"},
      {"", ""},
  };
  // Control bytes are dropped anywhere in the name. Blanks, Unicode ones included, empty the name
  // only when nothing else is left; around visible text they stay, as in " x ".
  for (const Case& c : cases) EXPECT_EQ(CleanUserName(c.in), c.out) << c.in;
}

TEST(StringUtils, MediaNamesCannotLeaveTheMediaFolder) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Central Plaza  ", "Central Plaza"},
      {"my.server.net", "myservernet"},
      {"..", ""},
      {"../../etc", "etc"},
      {"a/b\\c", "ab\\c"},
      {"tab\there", "tabhere"},
  };
  // Dots and forward slashes are removed while a backslash is kept, so "../../etc" becomes "etc"
  // and "a/b\c" becomes "ab\c".
  for (const Case& c : cases) EXPECT_EQ(filterMediaName(c.in), c.out) << c.in;
}

TEST(StringUtils, SanitizeChatLine) {
  struct Case {
    std::string in;
    bool keep;
    std::string out;
  } cases[] = {
      {"a\r\nb\rc\nd", true, "a\x0B" "b\x0B" "c\x0B" "d"},
      {"a\r\nb\rc\nd", false, "a b c d"},
      {"\n\r", true, "\x0B\x0B"},
      {"a\r\nb\n\rc", false, "a b  c"},  // LF then CR: two breaks
      {"d\x7F\te", true, "d\te"},
      {"x\x7Fy\x01", false, "xy\x01"},
      {"", true, ""},
  };
  // Keeping breaks turns each into 0x0B, otherwise into a space. CR LF counts as one break, LF CR
  // as two. 0x7F is dropped, but tab and 0x01 pass through.
  for (const Case& c : cases) EXPECT_EQ(SanitizeChatLine(c.in, c.keep), c.out) << c.in;
}

TEST(StringUtils, TrunkUnicodeNeverSplitsACharacter) {
  struct Case {
    std::string in;
    int64_t max;
    std::string out;
  } cases[] = {
      {"hello", 10, "hello"},
      {"hello", 5, "hello"},
      {"hello", 3, "hel"},
      {"a\xC3\xA9", 2, "a"},                 // é would be split
      {"a\xC3\xA9", 3, "a\xC3\xA9"},
      {"\xF0\x9F\x98\x80z", 3, ""},          // a four-byte emoji
      {"abc", 0, ""},
      {"ab\xFF" "c", 3, "ab\xFF"},           // a stray byte counts as one character
  };
  // The limit is in bytes and the cut falls back to a character boundary: "aé" takes 3 bytes, so a
  // limit of 2 leaves "a".
  for (const Case& c : cases) EXPECT_EQ(trunkUnicode(c.in, c.max), c.out) << c.in << " " << c.max;
}

TEST(StringUtils, IsHTTPurl) {
  struct Case {
    const char* text;
    bool yes;
  } cases[] = {
      {"http://a", true}, {"HTTPS://a", true}, {"https:/a", false}, {"ftp://a", false},
      {" http://a", false}, {"", false}, {"httpx://a", false},
  };
  // The scheme must stand at the very start, in any letter case, with both slashes; a leading
  // space is enough to fail.
  for (const Case& c : cases) EXPECT_EQ(isHTTPurl(c.text), c.yes) << c.text;
}

TEST(StringUtils, AccentFilters) {
  AccentFilters.clear();
  EXPECT_EQ(FilterAccents("Caf\xC3\xA9"), "Caf\xC3\xA9");
  LoadAccentFilters();
  EXPECT_EQ(AccentFilters.size(), 76u);
  // Loading again must not add the entries a second time, so the count stays at 76.
  LoadAccentFilters();
  EXPECT_EQ(AccentFilters.size(), 76u);
  EXPECT_EQ(FilterAccents("Caf\xC3\xA9 \xC3\x91" "and\xC3\xBA \xC3\x85" "se \xC5\x81\xC3\xB3" "d\xC5\xBA"),
            "Cafe Nandu Ase Lodz");
  EXPECT_EQ(FilterAccents("plain \xE2\x82\xAC text"), "plain \xE2\x82\xAC text");
}

TEST(StringUtils, RegExSearchAndExtract) {
  EXPECT_EQ(RegExSearch("Version: 5.0.311", "version: (\\d+)\\.(\\d+)", 2), "0") << "letter case ignored";
  EXPECT_EQ(RegExSearch("Version: 5.0.311", "version: (\\d+)", 0), "Version: 5");
  // A group the pattern does not have gives an empty string, just as a failed match does; group 0
  // is the whole match.
  EXPECT_EQ(RegExSearch("Version: 5.0.311", "version: (\\d+)", 2), "") << "no such group";
  EXPECT_EQ(RegExSearch("nothing here", "(\\d+)", 1), "");
  auto match = RegExExtract("id=42&x=1", "id=(\\d+)");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->SubExpressionString(1), "42");
  EXPECT_FALSE(RegExExtract("abc", "\\d"));
}

TEST(StringUtils, FileNameOfAnAddress) {
  struct Case {
    const char* text;
    const char* name;
  } cases[] = {
      {"http://host/media/pic.png", "pic.png"},
      {"http://host/media/pic.png?size=2#top", "pic.png"},
      {"http://host/media/my%20pic.png", "my pic.png"},
      {"C:\\rooms\\bg.jpg", "bg.jpg"},
      {"http://host/dir/", "dir"},
      {"plain.png", "plain.png"},
      {"/a/b c.png", "b"},
  };
  // The name is the last part after a slash or backslash, ignoring a trailing slash, without query
  // or fragment and with escapes decoded. A raw space ends it, so "/a/b c.png" gives "b", while
  // "my%20pic.png" keeps its decoded space.
  for (const Case& c : cases) EXPECT_EQ(urlfilename(c.text), c.name) << c.text;
}
