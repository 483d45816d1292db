// Cleaning and cutting chat lines before translation, and language codes.
#include <gtest/gtest.h>

#include "services/translation/TranslatorText.h"

using namespace TranslatorModule;

namespace {

// A run of three or more equal characters shrinks to one, while a pair stays. Case is ignored in
// comparing and the first character is kept: in "NOoo" the run "Ooo" becomes "O", giving "NO". The
// rule covers digits and spaces as well, so "1000" becomes "10", and it works on whole characters,
// as "ééé" shows.
TEST(TranslatorText, CollapseElongations) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"soooo", "so"}, {"good", "good"}, {"Hmmm", "Hm"}, {"NOoo", "NO"}, {"!!!", "!"},
      {"aa", "aa"}, {"ab", "ab"}, {"aaa", "a"}, {"1000", "10"}, {"", ""},
      {"ééé bien", "é bien"}, {"ÉÉé", "É"}, {"hi   there", "hi there"},
  };
  for (const auto& c : cases) EXPECT_EQ(CollapseElongations(c.in), c.out) << c.in;
}

// Removing an emoji can leave two spaces side by side or one at an end, so spaces are squeezed and
// trimmed afterwards: "hi", emoji, "there" comes out with one space. Joiners, selectors and skin
// tones go along with the pictures, or invisible remains would reach the translator.
TEST(TranslatorText, StripEmoji) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"hi \xF0\x9F\x98\x80 there", "hi there"},
      {"\xE2\x9D\xA4\xEF\xB8\x8F", "\xE2\x9D\xA4"},                     // heart and its selector
      {"ok \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "ok"},                     // thumbs-up, skin tone
      {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 family", "family"},
      {"\xF0\x9F\x98\x80  \xF0\x9F\x98\x80 ", ""},
      {"\xE2\x98\x80 sun", "\xE2\x98\x80 sun"},                           // U+2600 stays
      {"a\tb\nc", "a\tb\nc"},                                              // only spaces squeeze
      {"caf\xC3", "caf\xC3"},                                              // cut two-byte tail kept
  };
  for (const auto& c : cases) EXPECT_EQ(StripEmoji(c.in), c.out) << c.in;
}

// A token is judged by its share of characters outside the natural ranges. The euro sign is one of
// three in "€10", which is weird, and one of four in "€100", which is not, so the limit lies
// between a quarter and a third.
TEST(TranslatorText, IsWeirdToken) {
  struct Case { const char* token; bool weird; } cases[] = {
      {"", false}, {"ok", false}, {"\xE2\x9D\xA4", true}, {"x\xC2\xB2", false},
      {"\xE2\x82\xAC" "10", true}, {"\xE2\x82\xAC" "100", false},
      {"(\xE2\x95\xAF\xC2\xB0\xE2\x96\xA1\xC2\xB0)\xE2\x95\xAF", true},
      {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", true},                           // Hebrew
      {"\xEC\x95\x88\xEB\x85\x95", true},                                   // Hangul
      {"\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF", false},
      {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", false}, {"caf\xC3\xA9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWeirdToken(c.token), c.weird) << c.token;
}

// Ordinary words next to each other are joined by one space into a segment, while each weird token
// keeps a segment of its own, even beside another. The two vectors run in parallel, one flag per
// segment.
TEST(TranslatorText, BuildWeirdnessSegments) {
  struct Case {
    const char* text;
    std::vector<std::string> segments;
    std::vector<bool> weird;
  } cases[] = {
      {"ok \xE2\x9D\xA4 love you", {"ok", "\xE2\x9D\xA4", "love you"}, {false, true, false}},
      {"hello\tworld", {"hello world"}, {false}},
      {"\xE2\x9D\xA4 \xE2\x9D\xA4", {"\xE2\x9D\xA4", "\xE2\x9D\xA4"}, {true, true}},
      {"  a\r\n b  ", {"a b"}, {false}},
      {"   ", {}, {}},
  };
  // Both vectors start filled and are reused for each case, so the test fails if the function
  // appends without clearing them first.
  std::vector<std::string> segments{"left over"};
  std::vector<bool> weird{true};
  for (const auto& c : cases) {
    BuildWeirdnessSegments(c.text, segments, weird);
    EXPECT_EQ(segments, c.segments) << c.text;
    EXPECT_EQ(weird, c.weird) << c.text;
  }
}

// A run of end marks stays with its sentence, and a mark with no space after it does not cut, as
// in "Wait...what?!". A byte 0x01 in the input acts as a cut and is dropped. Empty or blank text
// comes back as one part, so the caller gets at least one.
TEST(TranslatorText, SplitSentences) {
  struct Case { const char* text; std::vector<std::string> parts; } cases[] = {
      {"Hi! How are you? Fine.", {"Hi!", "How are you?", "Fine."}},
      {"Wait...what?!", {"Wait...what?!"}},
      {"Really?!? yes", {"Really?!?", "yes"}},
      {"How are you? Fine! And you", {"How are you?", "Fine!", "And you"}},
      {"", {""}},
      {"   ", {"   "}},
      {"a\x01" "b", {"a", "b"}},
      {"Stop.  Go: now\nthen", {"Stop.  Go: now\nthen"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitSentences(c.text), c.parts) << c.text;
}

// Codes are lowered, except that a bare "zh" in either case becomes "zh-Hans". The full "zh-Hans"
// is lowered like the rest, so passing a result through again changes it.
TEST(TranslatorText, NormalizeLangCode) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"ZH", "zh-Hans"}, {"zh", "zh-Hans"}, {"", "auto"}, {"PT-BR", "pt-br"}, {"zh-Hans", "zh-hans"}, {"En", "en"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeLangCode(c.in), c.out) << c.in;
}

// The values sit on both sides of the range limits, such as 0x7E and 0x7F. The signs × (0xD7) and
// ÷ (0xF7) are left out although the Latin letters around them count.
TEST(TranslatorText, IsNaturalCharEdges) {
  struct Case { int64_t c; bool natural; } cases[] = {
      {0x1F, false}, {0x20, true}, {0x7E, true}, {0x7F, false}, {0xA0, false}, {0xA1, true}, {0xBF, true},
      {0xD7, false}, {0xF7, false}, {0xFF, true}, {0x24F, true}, {0x250, false}, {0x370, true}, {0x4FF, true},
      {0x600, true}, {0x6FF, true}, {0x3040, true}, {0x9FFF, true}, {0xAC00, false}, {0x1F600, false}, {9, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNaturalChar(c.c), c.natural) << std::hex << c.c;
}

}  // namespace
