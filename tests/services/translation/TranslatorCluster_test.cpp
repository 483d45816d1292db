// The cluster request's hand-written body and the comparisons the answer judge and the
// delivery share.
#include "services/translation/TranslatorCluster.h"

#include <gtest/gtest.h>

#include "services/translation/TranslatorConfig.h"
#include "services/translation/TranslatorState.h"

using namespace TranslatorModule;

namespace {

TEST(TranslatorClusterTest, JSONEscapeLeavesPlainASCII) {
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"tab quote backslash", "a\tb\"c\\d", "a\\tb\\\"c\\\\d"},
      {"CR LF is one newline", "a\r\nb\nc\rd", "a\\nb\\nc\\nd"},
      {"U+001F and DEL", std::string("x\x1F") + "\x7F", "x\\u001F\\u007F"},
      {"accented letter", "é", "\\u00E9"},
      {"emoji as a surrogate pair", "😀", "\\uD83D\\uDE00"},
      {"slash stays", "a/b", "a/b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JSONEscape(c.in), c.out);
  }
}

TEST(TranslatorClusterTest, TheBodyIsWrittenByteForByteWithTheKeyOnlyWhenThereIsOne) {
  ResetStateForTesting();
  PendingTranslation request(1, "Say \"hi\"\n", "auto", "de\",\"x\":\"1", "chatlog");
  EXPECT_EQ(BuildTranslateBody(request),
            R"({"q":"Say \"hi\"\n","source":"auto","target":"de\",\"x\":\"1","format":"text"})")
      << "the target cannot add members of its own";
  Config = std::make_shared<TranslatorConfig>(R"({"apiKey":"k\"1","servers":["https://a/"]})");
  EXPECT_EQ(BuildTranslateBody(request),
            R"({"q":"Say \"hi\"\n","source":"auto","target":"de\",\"x\":\"1","format":"text","api_key":"k\"1"})");
  Config = std::make_shared<TranslatorConfig>(R"({"apiKey":"","servers":["https://a/"]})");
  EXPECT_EQ(BuildTranslateBody(request).find("api_key"), std::string::npos);
  ResetStateForTesting();
  EXPECT_EQ(TranslateAddress("https://a.example"), "https://a.example/translate");
  EXPECT_EQ(TranslateAddress("https://a.example/"), "https://a.example/translate");
}

TEST(TranslatorClusterTest, AnswersAreComparedWithoutPunctuationCaseOrSpaces) {
  EXPECT_FALSE(IsDegenerate("aaaaaaaaa"));
  EXPECT_TRUE(IsDegenerate("aaaaaAaaaa"));
  EXPECT_FALSE(IsDegenerate("aaaaa aaaaa"));
  EXPECT_TRUE(IsDegenerate(std::string(10, '\t')));
  EXPECT_FALSE(IsDegenerate(std::string(20, ' ')));
  EXPECT_EQ(normalizeForCompare("  Hello, World!  "), "helloworld");
  EXPECT_TRUE(essentiallyEqual("¡Hola!", "hola"));
  EXPECT_EQ(CompareWords("a  b\t\tc"), (std::vector<std::string>{"a", "b", "c"}));
  struct Case {
    const char* translation;
    const char* source;
    bool apart;
  } cases[] = {{"the dog sat", "the cat sat", true},
               {"a dog", "a cat", false},
               {"the big dog", "the small cat", false},
               {"one two three four five", "one two three", false},
               {"the cat sat", "The cat sat.", true}};
  for (const auto& c : cases) EXPECT_EQ(OneWordApart(c.translation, c.source), c.apart) << c.translation;
  EXPECT_TRUE(IsSameLanguage("EN", "en-US"));
  EXPECT_TRUE(IsSameLanguage("zh", "zh-Hant"));
  EXPECT_FALSE(IsSameLanguage("", "en"));
  EXPECT_FALSE(IsSameLanguage("auto", "auto"));
  EXPECT_FALSE(IsSameLanguage("pt", "es"));
}

TEST(TranslatorClusterTest, AnswerMembersAreReadOrEmpty) {
  EXPECT_EQ(ParseTranslatedText(R"({"translatedText":"Hallo"})"), "Hallo");
  EXPECT_EQ(ParseTranslatedText(R"({"translatedText":12})"), "12");
  EXPECT_EQ(ParseTranslatedText(R"({"translatedText":{"a":1}})"), "");
  EXPECT_EQ(ParseTranslatedText("not json"), "");
  EXPECT_EQ(ParseDetectedLanguage(R"({"detectedLanguage":{"language":" fr "}})"), "fr");
  EXPECT_EQ(ParseDetectedLanguage(R"({"detectedLanguage":"fr"})"), "");
}

}  // namespace
