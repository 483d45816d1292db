// The word and character tests that speaker trust asks before a line is left unsent.
#include "services/translation/TranslatorLanguage.h"

#include <gtest/gtest.h>

using namespace TranslatorModule;

namespace {

TEST(TranslatorLanguageTest, WordsReadAsTheReadersLanguageOrAnother) {
  struct Case {
    const char* text;
    const char* lang;
    bool reads, other;
  } cases[] = {
      {"Hello, how are you?", "en", true, false},
      {"hola, ¿cómo estás?", "es", true, false},
      {"hola, ¿cómo estás?", "en", false, true},
      {"no no no", "en", false, false},
      {"la casa", "en", false, false},
      {"oui merci", "en", false, true},
      {"merci merci", "en", false, false},
      {"I don't know", "en", true, false},
      {"I don’t know", "en", true, false},  // "i" alone is own; the curly "don’t" is in no list
      {"THANKS", "en", true, false},
      {"was ist das", "de", true, false},
      {"c'est-à-dire oui", "en", false, true},  // cut into c'est, à, dire, oui
      {"good morning all", "en", false, false},
      {"hola que tal bien", "ja", false, true},  // no list: every list is another language
      {"", "en", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.lang);
    EXPECT_EQ(ReadsAsReaderLanguage(c.text, c.lang), c.reads);
    EXPECT_EQ(LooksLikeOtherLanguage(c.text, c.lang), c.other);
  }
  EXPECT_EQ(LanguageWords().size(), 7u);
}

TEST(TranslatorLanguageTest, CharacterRangesAndWordCounts) {
  for (const char* yes : {"café", "¿qué?", "¡hola", "straße", "ſ"}) EXPECT_TRUE(HasAccentedLatin(yes)) << yes;
  for (const char* no : {"2×3", "6÷2", "ƀ", "plain", ""}) EXPECT_FALSE(HasAccentedLatin(no)) << no;
  for (const char* yes : {"γειά", "привет", "שלום", "مرحبا", "สวัสดี", "こんにちは", "你好", "안녕", "Vi\xE1\xBB\x87t"})
    EXPECT_TRUE(HasOtherScriptLetters(yes)) << yes;
  for (const char* no : {"😀", "‘quoted’ “x” …", "。", "e\xCC\x81", "plain"})
    EXPECT_FALSE(HasOtherScriptLetters(no)) << no;
  EXPECT_EQ(CountWords("  one\ttwo   three "), 3);
  EXPECT_EQ(CountWords(""), 0);
  EXPECT_EQ(CountWords("    "), 0);
  EXPECT_EQ(CountWords("one,two"), 1);
  EXPECT_EQ(CountWords("one\ntwo"), 1);
}

}  // namespace
