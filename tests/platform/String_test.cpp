#include <cmath>
#include "platform/base/String.h"

#include <gtest/gtest.h>

#include <map>

namespace S = fw::String;

TEST(String, ComparisonIgnoresCaseUnlessAsked) {
  EXPECT_TRUE(S::Equals("Hello", "hELLO"));
  EXPECT_FALSE(S::Equals("Hello", "hELLO", true));
  EXPECT_TRUE(S::Equals("ÄRGER", "ärger"));
  EXPECT_FALSE(S::Equals("abc", "abcd"));
  EXPECT_EQ(S::Compare("apple", "BANANA"), -1);
  EXPECT_EQ(S::Compare("apple", "BANANA", true), 1);
  std::map<std::string, int, S::CaseLess> m{{"Key", 1}};
  EXPECT_EQ(m.count("kEY"), 1u);
  EXPECT_EQ(S::CaseHash()("ÉTÉ"), S::CaseHash()("été"));
}

// Equality ignoring case says what the ordering says, wherever the letters beyond ASCII
// stand and whatever byte lengths the texts have.
TEST(String, EqualityAgreesWithTheOrdering) {
  const char* pairs[][2] = {
      {"alice", "bob"}, {"Bob", "bOB"}, {"bob", "bod"}, {"", ""}, {"a", ""}, {"aÄ", "aä"}, {"bÄ", "aä"},
      {"Äa", "äb"}, {"ÄRGER", "ärgeR"}, {"k", "\u212A"}, {"xk", "x\u212A"}, {"Straße", "STRASSE"}, {"é", "e"},
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(S::Equals(p[0], p[1]), S::Compare(p[0], p[1]) == 0) << p[0] << " / " << p[1];
    EXPECT_EQ(S::Equals(p[1], p[0]), S::Equals(p[0], p[1])) << p[0] << " / " << p[1];
  }
}

// Whether a text holds another is what finding its place says, case ignored or not.
TEST(String, ContainsAgreesWithFindingThePlace) {
  const char* pairs[][2] = {{"alice", "a"}, {"bob", "A"}, {"dave", "VE"}, {"", ""}, {"x", ""}, {"", "x"},
                            {"Straße ÖL", "öl"}, {"añb€c", "B€"}, {"a\xC3" "b", "\xC3"}, {"ab", "abc"}};
  for (const auto& p : pairs)
    for (bool exact : {false, true})
      EXPECT_EQ(S::Contains(p[0], p[1], exact), S::InStr(p[0], p[1], exact) > 0) << p[0] << " / " << p[1] << exact;
}

// Short texts are searched by a plain walk, longer ones by the wider search: a part finds the
// same place either way, from the start or from within the text.
TEST(String, ShortAndLongTextsAreSearchedAlike) {
  const struct {
    const char* text;
    const char* part;
    int64_t at;  // 1-based, 0 for absent
  } cases[] = {
      {"alice", "A", 1},       {"carol", "a", 2},         {"bob", "a", 0},          {"dave", "VE", 3},
      {"Bob", "bOB", 1},       {"bo", "bob", 0},          {"x@y", "`", 0},          {"a[b", "{", 0},
      {"0123456789abcdef", "F", 16}, {"0123456789abcdefg", "G", 17}, {"a\xC3\xA4" "b", "B", 3}, {"\xC3\x84" "a", "a", 2},
      {"aab", "ab", 2},        {"abab", "bab", 2},        {"12.5", ".5", 3},        {"a-b", "-B", 2},
  };
  const std::string pad(20, '#');
  for (const auto& c : cases) {
    EXPECT_EQ(S::InStr(c.text, c.part), c.at) << c.text << " / " << c.part;
    EXPECT_EQ(S::Contains(c.text, c.part), c.at > 0) << c.text << " / " << c.part;
    EXPECT_EQ(S::InStr(pad + c.text, c.part), c.at ? c.at + 20 : 0) << c.text << " / " << c.part;
    EXPECT_EQ(S::InStr(21, pad + c.text, c.part), c.at ? c.at + 20 : 0) << c.text << " / " << c.part;
  }
}

// The ASCII-only comparison folds letters alone: bytes 0x20 apart that are no letters differ.
TEST(String, AsciiEqualityFoldsOnlyLetters) {
  const char* pairs[][2] = {{"bob", "BOB"}, {"bob", "bod"}, {"@", "`"}, {"[", "{"}, {"]", "}"}, {"^", "~"},
                            {"0", "\x10"}, {"", ""}, {"a", ""}, {"Zz", "zZ"}, {"a b", "A B"}, {"a\tb", "A)B"}};
  for (const auto& p : pairs) {
    EXPECT_EQ(S::EqualsAscii(p[0], p[1]), S::Equals(p[0], p[1])) << p[0] << " / " << p[1];
    EXPECT_EQ(S::EqualsAscii(p[1], p[0]), S::Equals(p[0], p[1])) << p[0] << " / " << p[1];
  }
}

TEST(String, CharacterPositionsAreOneBasedAndCountCharacters) {
  const std::string s = "añb€c";  // 5 characters, 8 bytes
  EXPECT_EQ(S::Len(s), 5);
  EXPECT_EQ(S::Left(s, 2), "añ");
  EXPECT_EQ(S::Right(s, 2), "€c");
  EXPECT_EQ(S::Mid(s, 2, 3), "ñb€");
  EXPECT_EQ(S::Mid(s, 4), "€c");
  EXPECT_EQ(S::Mid(s, 9), "");
  EXPECT_EQ(S::Left(s, 99), s);
  EXPECT_EQ(S::Right(s, -1), "");
  EXPECT_EQ(S::InStr(s, "B€"), 3);
  EXPECT_EQ(S::InStr(s, "B€", true), 0);
  EXPECT_EQ(S::InStr(4, "abcabc", "A"), 4);
  EXPECT_EQ(S::InStr(5, "abcabc", "a"), 0);
  EXPECT_EQ(S::InStr("Straße ÖL", "öl"), 8);
  EXPECT_EQ(S::Asc("€uro"), 0x20AC);
  EXPECT_EQ(S::Chr(0x1F600), "\xF0\x9F\x98\x80");
  EXPECT_EQ(S::Chr(0xD800), "");
  // Damaged bytes count as one character each instead of swallowing their neighbours.
  EXPECT_EQ(S::Len("a\xC3" "b"), 3);
  EXPECT_EQ(S::MidB("abcdef", 2, 3), "bcd");
  EXPECT_EQ(S::InStrB(1, "abcABC", "A"), 4);
}

TEST(String, ReplaceSplitJoinAndFields) {
  EXPECT_EQ(S::ReplaceAll("One one ONE", "one", "2"), "2 2 2");
  EXPECT_EQ(S::ReplaceAll("One one ONE", "one", "2", true), "One 2 ONE");
  EXPECT_EQ(S::Replace("aXbxc", "x", "-"), "a-bxc");
  EXPECT_EQ(S::ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(S::ReplaceAll("abc", "", "z"), "abc");
  EXPECT_EQ(S::ReplaceAll("ÄÖ äö", "äö", "x"), "x x");
  EXPECT_EQ(S::ReplaceAllB("aAa", "a", "b"), "bAb");
  EXPECT_EQ(S::Split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(S::Split("1AND2and3", "and"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(S::Split("ä€", ""), (std::vector<std::string>{"ä", "€"}));
  EXPECT_TRUE(S::Split("", ",").empty());
  EXPECT_EQ(S::Join({"a", "b", "c"}, ", "), "a, b, c");
  EXPECT_EQ(S::CountFields("a\tb\t", "\t"), 3);
  EXPECT_EQ(S::CountFields("", "\t"), 0);
  EXPECT_EQ(S::CountFields("1AND2and3", "and"), 3);
  EXPECT_EQ(S::NthField("name\tkeldar://x:9998", "\t", 2), "keldar://x:9998");
  EXPECT_EQ(S::NthField("a,b", ",", 3), "");
  EXPECT_EQ(S::NthField("a,b", ",", 0), "");
  EXPECT_EQ(S::Trim(" \t x y \r\n\u3000"), "x y");
  EXPECT_EQ(S::LTrim("  x "), "x ");
  EXPECT_EQ(S::RTrim("  x "), "  x");
}

TEST(String, ReplaceAllWithinStopsAtItsBound) {
  struct Case { const char* text; const char* find; const char* with; size_t max; const char* result; };
  const Case cases[] = {
      {"abab", "B", "xyz", 8, "axyzaxyz"},  // exactly the limit, letter case ignored
      {"abab", "b", "xyz", 7, nullptr},
      {"abab", "", "xyz", 4, "abab"},
      {"abab", "", "xyz", 3, nullptr},
      {"aaaa", "a", "", 0, ""},          // shrinking results count the rest of the text
      {"ÄÖ äö", "äö", "x", 3, "x x"},  // matches of another byte length than the search
  };
  for (const Case& c : cases) {
    std::optional<std::string> got = S::ReplaceAllWithin(c.text, c.find, c.with, c.max);
    if (c.result) EXPECT_EQ(got, std::optional<std::string>(c.result)) << c.text << " " << c.max;
    else EXPECT_FALSE(got.has_value()) << c.text << " " << c.max;
  }
}

TEST(String, CaseMappingWithoutLocale) {
  // Character by character: "ß" has no one-character capital and stays; "i" is "I" in any locale.
  EXPECT_EQ(S::Uppercase("straße ümlaut i"), "STRAßE ÜMLAUT I");
  EXPECT_EQ(S::Lowercase("ÀBC I"), "àbc i");
  EXPECT_EQ(S::Titlecase("hello wORLD o'neil"), "Hello World O'neil");
}

TEST(String, TextToNumber) {
  struct Case { const char* text; double value; bool numeric; };
  const Case cases[] = {
      {"12", 12, true},       {"  -3.5xyz", -3.5, false}, {"+7", 7, true},  {"1e3", 1000, true},
      {"2e", 2, false},       {".5", 0.5, true},          {"abc", 0, false}, {"", 0, false},
      {"&hFF", 255, true},    {"&b101", 5, true},          {"&o17", 15, true}, {" 42 ", 42, true},
      {"1,000", 1, false},    {"-", 0, false},             {"3.", 3, true},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(S::Val(c.text), c.value) << c.text;
    EXPECT_EQ(S::IsNumeric(c.text), c.numeric) << c.text;
  }
  EXPECT_EQ(S::ToInteger("-7.9"), -7);
  EXPECT_EQ(S::ToInteger("1e30"), INT64_MAX);
  EXPECT_EQ(S::Val("1e400"), HUGE_VAL) << "too large for a double: infinite, not 0";
  EXPECT_EQ(S::Val("-1e400"), -HUGE_VAL);
  EXPECT_EQ(S::Val("1e-400"), 0);
  EXPECT_EQ(S::ToInteger("1e400"), INT64_MAX);
  EXPECT_EQ(S::Str(int64_t{-12}), "-12");
  EXPECT_EQ(S::Str(2.5), "2.5");
  EXPECT_EQ(S::Str(3.0), "3");
  EXPECT_EQ(S::Str(0.1), "0.1");
  EXPECT_EQ(S::Str(true), "True");
}

TEST(String, FormatPatterns) {
  struct Case { double v; const char* pattern; const char* text; };
  const Case cases[] = {
      {1234567, "#,0", "1,234,567"}, {12, "#,0", "12"},         {0, "#,0", "0"},
      {-1234.5, "#,0", "-1,235"},    {3.14159, "0.##", "3.14"}, {3, "0.##", "3"},
      {2.5, "0.##", "2.5"},          {12.5, "0.0", "12.5"},     {12.25, "#0.0", "12.3"},
      {0.5, "#.##", ".5"},           {7, "000", "007"},         {0.256, "0%", "26%"},
      {-2, "0;(0)", "(2)"},          {0, "0;-0;zero", "zero"},  {-0.001, "0.00", "0.00"},
      {5, "\\#0", "#5"},             {12.5, "0.0 s", "12.5 s"}, {1e6, "#,0.00", "1,000,000.00"},
      // A sign before the digits: "-" for negative numbers only, "+" for the others too.
      {1.5, "-#.#", "1.5"},          {-1.5, "-#.#", "-1.5"},    {2, "+0", "+2"},
      {-2, "+0", "-2"},              {-2, "0;-0", "-2"},
  };
  for (const Case& c : cases) EXPECT_EQ(S::Format(c.v, c.pattern), c.text) << c.v << " " << c.pattern;
}

// A run of more than the longest characters without a blank gets a zero-width space after
// each that many, never before a mark, a joiner or what a joiner holds, a flag's second
// letter or a skin tone; blanks and such spaces start the count again.
TEST(String, LongWordsGetPlacesToBreak) {
  const std::string z = "\xE2\x80\x8B";
  const std::string e = "e\xCC\x81";  // e and its accent: two characters
  const std::string family = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // woman, joiner, girl
  const std::string flag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
  const std::string toned = "\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD";  // a hand and its skin tone
  struct Case {
    std::string text;
    int64_t longest;
    std::string broken;
  } cases[] = {
      {"abcdefgh", 3, "abc" + z + "def" + z + "gh"},
      {"abc", 3, "abc"},
      {"ab cdef\ngh", 3, "ab cde" + z + "f\ngh"},
      {"ab" + z + "cdef", 3, "ab" + z + "cde" + z + "f"},
      {"ab" + e + "cd", 3, "ab" + e + z + "cd"},
      {"abc" + family + "x", 3, "abc" + z + family + z + "x"},
      {"ab" + flag + flag, 3, "ab" + flag + z + flag},
      {"ab" + family + "xyz", 2, "ab" + z + family + z + "xy" + z + "z"},
      {"ab" + flag, 2, "ab" + z + flag},
      {"ab" + toned, 2, "ab" + z + toned},
      {"ab\xFF\xFE" "cd", 3, "ab\xFF" + z + "\xFE" "cd"},
      {"", 3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fw::String::WithBreaksInLongWords(c.text, c.longest), c.broken) << c.text;
}
