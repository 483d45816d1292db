// Chat laid out with inline emoticons on a real picture surface.
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "tests/ui/emoticons/EmoticonsTestSupport.h"

using namespace emotest;

namespace {
struct LayoutTest : EmoticonsTest {
  std::shared_ptr<MyPicture> canvas;
  std::shared_ptr<MyGraphics> g;
  void SetUp() override {
    EmoticonsTest::SetUp();
    BuildAll();
    canvas = MyPicture::New(300, 200, GdiPlus::Format32bppARGB);
    g = canvas->Graphics();
    g->TextFont = "Sans";
    g->TextSize = 12;
  }
  float W(const std::string& s) {
    g->MeasureTrailingSpaces = true;
    auto w = g->StringSize(s)[0];
    g->MeasureTrailingSpaces = false;
    return w;
  }
  float LineHeight() { return g->StringSize("Wg")[1]; }
  uint32_t At(int64_t x, int64_t y) {
    auto p = canvas->RBPicture(true);
    return p->Pixels()[size_t(y * p->Width() + x)];
  }
};
}  // namespace

TEST_F(LayoutTest, EmoticonStandsFlushBetweenWords) {
  const auto size = Emoticons::MeasureChatWithEmoticons(g.get(), "hi :smile: there", 0, 0);
  EXPECT_FLOAT_EQ(size[0], W("hi") + 16 + W("there"));
  EXPECT_FLOAT_EQ(size[1], std::max(LineHeight(), 16.0f));
  const auto empty = Emoticons::MeasureChatWithEmoticons(g.get(), "", 120, 0);
  EXPECT_FLOAT_EQ(empty[0], 0);
  EXPECT_FLOAT_EQ(empty[1], std::max(LineHeight(), 16.0f));
  EXPECT_FLOAT_EQ(Emoticons::MeasureChatWithEmoticons(g.get(), "a\tb", 0, 0)[0], W("a") + 4 * W(" ") + W("b"));
}

TEST_F(LayoutTest, EmoticonSizeFollowsTheFontOrTheOverride) {
  struct Case {
    float textSize, override_;
    float e;
  } cases[] = { { 12, 0, 16 }, { 9, 0, 14 }, { 10.5f, 0, 14 }, { 20, 0, 24 }, { 12, 20, 20 } };
  for (const auto& c : cases) {
    g->TextSize = c.textSize;
    const float base = Emoticons::MeasureLineWithEmoticons(g.get(), "", 0)[0];
    const auto size = c.override_ > 0 ? Emoticons::MeasureLineWithEmoticons(g.get(), ":)", c.override_)
                                      : Emoticons::MeasureChatWithEmoticons(g.get(), ":)", 0, 0);
    EXPECT_FLOAT_EQ(size[0] - base, c.e) << c.textSize << "/" << c.override_;
    EXPECT_EQ(Emoticons::mEmoSizeOverride, 0.0f);
  }
  g->TextSize = 12;
  EXPECT_FLOAT_EQ(Emoticons::MeasureChatWithEmoticons(g.get(), ":)", 0, 0)[0], 16) << "the next layout: the font's size";
}

TEST_F(LayoutTest, WordsAndCharactersWrap) {
  const float H = std::max(LineHeight(), 16.0f);
  const float wrap = W("aaa bbb") + 1;
  auto size = Emoticons::MeasureChatWithEmoticons(g.get(), "aaa bbb ccc", wrap, 0);
  EXPECT_FLOAT_EQ(size[1], 2 * H) << "two lines";
  EXPECT_FLOAT_EQ(size[0], W("aaa bbb"));
  // A long word after other content moves down and is split by characters.
  const float narrow = W("xxxx");
  size = Emoticons::MeasureChatWithEmoticons(g.get(), ":) abcdefghij", narrow, 0);
  EXPECT_GE(size[1], 3 * H);
  EXPECT_LE(size[0], std::max(narrow, 16.0f));
  // One character wider than the wrap width is placed whole.
  size = Emoticons::MeasureChatWithEmoticons(g.get(), "W", 2, 0);
  EXPECT_FLOAT_EQ(size[1], H);
}

TEST_F(LayoutTest, PicturesAreDrawnCentredInTheirLine) {
  g->TextSize = 20;  // E = 24 beside a text line of about 23..28
  const float H = std::max(LineHeight(), 24.0f);
  g->center = 1;
  g->wrap = true;
  // A line 24 wide at wrap 64 is drawn 20 to the right.
  Emoticons::DrawChatWithEmoticons(g.get(), ":)", 10, 30, 24 + 40, 0);
  const int64_t px = 10 + 20, py = int64_t(30 + (H - 24) / 2);
  EXPECT_EQ(At(px + 2, py + 2), 0xFF0000FFu) << "the picture at x + shift, (H - E) / 2 down";
  EXPECT_EQ(At(px - 2, py + 2) >> 24, 0u) << "nothing before it";
  EXPECT_EQ(At(px + 2, py - 2) >> 24, 0u) << "nothing above it";
  EXPECT_EQ(g->center, 1);
  EXPECT_TRUE(g->wrap);
  EXPECT_FALSE(g->MeasureTrailingSpaces);
}

TEST_F(LayoutTest, SettingsComeBackAfterAFailedLayout) {
  g->center = 1;
  g->wrap = false;
  g->MeasureTrailingSpaces = true;
  EXPECT_THROW(Emoticons::DrawLineWithEmoticons(nullptr, ":)", 0, 0, 20), fw::NilObjectException);
  EXPECT_EQ(Emoticons::mEmoSizeOverride, 0.0f);
  EXPECT_EQ(g->center, 1);
  EXPECT_FALSE(g->wrap);
  EXPECT_TRUE(g->MeasureTrailingSpaces) << "a missing surface fails before anything changes";
  Emoticons::DrawLineWithEmoticons(g.get(), "a :) b", 0, 0, 20);
  EXPECT_EQ(g->center, 1);
  EXPECT_FALSE(g->wrap);
  EXPECT_FALSE(g->MeasureTrailingSpaces);
  EXPECT_EQ(Emoticons::mEmoSizeOverride, 0.0f);
}
