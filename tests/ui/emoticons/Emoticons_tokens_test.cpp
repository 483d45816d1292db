// The chat tokenizer and the two emoticon tests.
#include "tests/ui/emoticons/EmoticonsTestSupport.h"

using namespace emotest;

namespace {
// "T<text>" a text token, "E<shortcode>" an emoticon token with a picture, "N<shortcode>"
// one without, "|" a tab token.
std::vector<std::string> Shape(const std::vector<EmoticonToken>& tokens) {
  // The picture pointer decides between E and N, so a code whose slot has lost its picture can be
  // told from one that is drawn.
  std::vector<std::string> out;
  for (const auto& t : tokens) {
    if (t.isEmoticon) out.push_back((t.image ? "E" : "N") + t.shortcode);
    else out.push_back(t.text == "\t" ? "|" : "T" + t.text);
  }
  return out;
}
}  // namespace

TEST_F(EmoticonsTest, TokenizerBeforeTheTableIsReady) {
  // Nothing is split yet, not even at the tab.
  EXPECT_EQ(Shape(Emoticons::TokenizeChat("a\t:) b")), std::vector<std::string> { "Ta\t:) b" });
  // One empty text token here, whereas the ready table gives no token at all for empty text.
  EXPECT_EQ(Shape(Emoticons::TokenizeChat("")), std::vector<std::string> { "T" });
  EXPECT_FALSE(Emoticons::HasEmoticons(":) " + U(0x1F60A)));
  EXPECT_FALSE(Emoticons::IsWholeEmoticon(":)"));
}

TEST_F(EmoticonsTest, TokenizerCases) {
  BuildAll();
  // A slot far outside the table, which must give an emoticon token without a picture and not a
  // failed access.
  Emoticons::emoticonMap->Set(":gone:", 99);
  Emoticons::emoticonImages[9].reset();  // ":|" and ":neutral:" lose their picture
  const std::string smile = U(0x1F60A);
  // Runs of spaces fold into one. A code also swallows one space before it: "hi :)" gives "hi",
  // but "hi  :)" keeps "hi ". The space after a code starts the next text token. Codes must stand
  // as whole words, so ":)," and "a:)" stay text, while an emoji character is found anywhere and
  // leaves the spaces around it alone.
  struct Case {
    std::string in;
    std::vector<std::string> out;
  } cases[] = {
    { "", {} },
    { " ", { "T " } },
    { "    ", { "T " } },
    { "a   b", { "Ta b" } },
    { "a\tb", { "Ta", "|", "Tb" } },
    { "\t", { "|" } },
    { "a\t\tb", { "Ta", "|", "|", "Tb" } },
    { "a \tb", { "Ta ", "|", "Tb" } },
    { ":)", { "E:)" } },
    { "hi :) there", { "Thi", "E:)", "T there" } },
    { ":) :)", { "E:)", "T ", "E:)" } },
    { "hi  :)", { "Thi ", "E:)" } },
    { ":), hi", { "T:), hi" } },
    { "a:)", { "Ta:)" } },
    { "XD xD", { "EXD", "T ", "ExD" } },
    { ":gone: :|", { "N:gone:", "T ", "N:|" } },
    { "a " + smile + " b", { "Ta ", "E:smile:", "T b" } },
    { "a" + smile, { "Ta", "E:smile:" } },
    { "a " + U(0x1F610) + " b", { "Ta " + U(0x1F610) + " b" } },  // no picture: stays text
  };
  for (const auto& c : cases) EXPECT_EQ(Shape(Emoticons::TokenizeChat(c.in)), c.out) << "[" << c.in << "]";
  auto one = Emoticons::TokenizeChat(":)");
  // Compares pointers: the token shares the table's picture and holds no copy.
  EXPECT_EQ(one[0].image, Emoticons::emoticonImages[0]) << "the table's own picture";
  EXPECT_TRUE(one[0].text.empty());
}

TEST_F(EmoticonsTest, WholeAndAnyEmoticonTests) {
  BuildAll();
  // Whole means one code and nothing else but white space around it, so two codes fail. An emoji
  // character alone counts for any but not for whole. A tab parts words, which makes the code in
  // "a\t:)" count.
  struct Row {
    std::string text;
    bool whole, any;
  } rows[] = {
    { " :smile: \t\r\n", true, true }, { ":smile: :)", false, true }, { "", false, false },
    { "   ", false, false },           { U(0x1F60A), false, true },   { "a\t:)", false, true },
    { "a:)", false, false },           { "a:) " + U(0x1F60A), false, true }, { ":SMILE:", true, true },
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Emoticons::IsWholeEmoticon(r.text), r.whole) << "[" << r.text << "]";
    EXPECT_EQ(Emoticons::HasEmoticons(r.text), r.any) << "[" << r.text << "]";
  }
}
