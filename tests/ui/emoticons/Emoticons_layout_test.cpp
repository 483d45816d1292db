// Chat laid out with inline emoticons on a real picture surface.
#include <string_view>

#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/loop/Loop.h"
#include "tests/support/UnbrokenRuns.h"
#include "tests/ui/emoticons/EmoticonsTestSupport.h"

using namespace emotest;

namespace {
// Lays out chat text holding inline emoticons and holds both the measured size and the drawn
// pixels against what the test works out for itself. Expected widths come from the same surface's
// own string measurements, so the results do not hang on the pixel widths of one machine's font.
// The emoticon table must be built before a layout, since without it a code such as ":)" is plain
// text. The later fixture describes expected lines as pieces, and from them derives the wrap
// width, the expected size and a second picture, which is compared with the drawn one pixel by
// pixel.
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
  // Measures with trailing spaces counted, so that W(" ") is a real width. The flag is set to
  // false afterwards, not to its former value, so a test that needs it true must set it after its
  // last call to W.
  float W(const std::string& s) {
    g->MeasureTrailingSpaces = true;
    auto w = g->StringSize(s)[0];
    g->MeasureTrailingSpaces = false;
    return w;
  }
  // Follows the surface's current TextSize, so call it after the size is set.
  float LineHeight() { return g->StringSize("Wg")[1]; }
  // Reads one pixel from the row by row array: (2, 1) on the 300 wide canvas is index 302. There
  // is no range check, so x and y must lie on the canvas.
  uint32_t At(int64_t x, int64_t y) {
    auto p = canvas->RBPicture(true);
    return p->Pixels()[size_t(y * p->Width() + x)];
  }
};
}  // namespace

TEST_F(LayoutTest, EmoticonStandsFlushBetweenWords) {
  const auto size = Emoticons::MeasureChatWithEmoticons(g.get(), "hi :smile: there", 0, 0);
  // The two spaces around the code take no width: the sum holds the words and the 16 pixel picture
  // alone.
  EXPECT_FLOAT_EQ(size[0], W("hi") + 16 + W("there"));
  EXPECT_FLOAT_EQ(size[1], std::max(LineHeight(), 16.0f));
  // Empty text has no width but still takes the height of one line.
  const auto empty = Emoticons::MeasureChatWithEmoticons(g.get(), "", 120, 0);
  EXPECT_FLOAT_EQ(empty[0], 0);
  EXPECT_FLOAT_EQ(empty[1], std::max(LineHeight(), 16.0f));
  // A tab is as wide as four spaces.
  EXPECT_FLOAT_EQ(Emoticons::MeasureChatWithEmoticons(g.get(), "a\tb", 0, 0)[0], W("a") + 4 * W(" ") + W("b"));
}

// The size does not grow in step with the font: 9 and 10.5 both give 14, 12 gives 16 and 20 gives
// 24. An override above 0 replaces that size, so text size 12 with override 20 gives 20.
TEST_F(LayoutTest, EmoticonSizeFollowsTheFontOrTheOverride) {
  struct Case {
    float textSize, override_;
    float e;
  } cases[] = { { 12, 0, 16 }, { 9, 0, 14 }, { 10.5f, 0, 14 }, { 20, 0, 24 }, { 12, 20, 20 } };
  for (const auto& c : cases) {
    g->TextSize = c.textSize;
    // The width of an empty line is subtracted below, so what remains is the emoticon's own width.
    const float base = Emoticons::MeasureLineWithEmoticons(g.get(), "", 0)[0];
    const auto size = c.override_ > 0 ? Emoticons::MeasureLineWithEmoticons(g.get(), ":)", c.override_)
                                      : Emoticons::MeasureChatWithEmoticons(g.get(), ":)", 0, 0);
    EXPECT_FLOAT_EQ(size[0] - base, c.e) << c.textSize << "/" << c.override_;
    // The override is state shared by all layouts. If it were left set, the next chat layout would
    // take the wrong emoticon size.
    EXPECT_EQ(Emoticons::mEmoSizeOverride, 0.0f);
  }
  g->TextSize = 12;
  // The last case measured with override 20 at this same text size, so a value left behind would
  // show here as 20.
  EXPECT_FLOAT_EQ(Emoticons::MeasureChatWithEmoticons(g.get(), ":)", 0, 0)[0], 16) << "the next layout: the font's size";
}

TEST_F(LayoutTest, WordsAndCharactersWrap) {
  const float H = std::max(LineHeight(), 16.0f);
  // One pixel more than two words need, which leaves no room for the third.
  const float wrap = W("aaa bbb") + 1;
  auto size = Emoticons::MeasureChatWithEmoticons(g.get(), "aaa bbb ccc", wrap, 0);
  EXPECT_FLOAT_EQ(size[1], 2 * H) << "two lines";
  // The width is that of the widest line, and the space where the line broke is not part of it.
  EXPECT_FLOAT_EQ(size[0], W("aaa bbb"));
  // A long word after other content moves down and is split by characters.
  const float narrow = W("xxxx");
  size = Emoticons::MeasureChatWithEmoticons(g.get(), ":) abcdefghij", narrow, 0);
  // The emoticon takes one line and the ten letters need two or more. It is a lower bound because
  // the letters differ in width, so the exact number of cuts depends on the font.
  EXPECT_GE(size[1], 3 * H);
  // The picture is placed even where the wrap width is below its 16 pixels, so the wider of the
  // two is the limit.
  EXPECT_LE(size[0], std::max(narrow, 16.0f));
  // One character wider than the wrap width is placed whole.
  size = Emoticons::MeasureChatWithEmoticons(g.get(), "W", 2, 0);
  EXPECT_FLOAT_EQ(size[1], H);
}

TEST_F(LayoutTest, PicturesAreDrawnCentredInTheirLine) {
  g->TextSize = 20;  // E = 24 beside a text line of about 23..28
  const float H = std::max(LineHeight(), 24.0f);
  // Centring and wrapping are the caller's settings here: the draw must honour the first and hand
  // both back unchanged.
  g->center = 1;
  g->wrap = true;
  // A line 24 wide at wrap 64 is drawn 20 to the right.
  Emoticons::DrawChatWithEmoticons(g.get(), ":)", 10, 30, 24 + 40, 0);
  // The shift is (64 - 24) / 2 = 20. Downwards, a line height of 28 would put the picture (28 -
  // 24) / 2 = 2 below y, at 32.
  const int64_t px = 10 + 20, py = int64_t(30 + (H - 24) / 2);
  // The pictures are filled with opaque blue. The sample lies two pixels inside the edge, away
  // from blending where the 16 pixel picture is scaled to 24.
  EXPECT_EQ(At(px + 2, py + 2), 0xFF0000FFu) << "the picture at x + shift, (H - E) / 2 down";
  // An alpha of zero means that nothing was drawn at this pixel of the fresh canvas.
  EXPECT_EQ(At(px - 2, py + 2) >> 24, 0u) << "nothing before it";
  EXPECT_EQ(At(px + 2, py - 2) >> 24, 0u) << "nothing above it";
  EXPECT_EQ(g->center, 1);
  EXPECT_TRUE(g->wrap);
  EXPECT_FALSE(g->MeasureTrailingSpaces);
}

TEST_F(LayoutTest, SettingsComeBackAfterAFailedLayout) {
  g->center = 1;
  g->wrap = false;
  // Set to true so that the two draws below can be told apart: the failing one must not touch it,
  // while the completed one ends with it false.
  g->MeasureTrailingSpaces = true;
  EXPECT_THROW(Emoticons::DrawLineWithEmoticons(nullptr, ":)", 0, 0, 20), fw::NilObjectException);
  EXPECT_EQ(Emoticons::mEmoSizeOverride, 0.0f);
  EXPECT_EQ(g->center, 1);
  EXPECT_FALSE(g->wrap);
  EXPECT_TRUE(g->MeasureTrailingSpaces) << "a missing surface fails before anything changes";
  Emoticons::DrawLineWithEmoticons(g.get(), "a :) b", 0, 0, 20);
  EXPECT_EQ(g->center, 1);
  EXPECT_FALSE(g->wrap);
  // A completed draw gives back center and wrap as they were, but leaves this flag false although
  // it went in as true.
  EXPECT_FALSE(g->MeasureTrailingSpaces);
  EXPECT_EQ(Emoticons::mEmoSizeOverride, 0.0f);
}

namespace {
// "[e]" stands for an emoticon picture in a line; every other piece is one measured run.
using Pieces = std::vector<std::string>;
const std::string kPic = "[e]";
// One text and the lines it should break into. Check takes the wrap width from at when that is
// above 0, else 0 for an empty wrapAt, else the width of the wrapAt pieces plus nudge; a nudge of
// -0.01 makes the width just too small. A line of { "" } is blank but still counts in the height.
struct WrapCase {
  std::string text;
  Pieces wrapAt;  // the wrap width: these pieces side by side (none: unwrapped)
  float nudge;    // added to that width
  std::vector<Pieces> lines;
  bool centred = false;
  float at = 0;  // when above 0: the wrap width itself
};

struct LayoutLinesTest : LayoutTest {
  // The emoticon size at text size 12, which SetUp and Check both use. Another text size would
  // need another value here.
  static constexpr float E = 16;
  // Adds up the pieces side by side. A tab counts as four spaces when it is a piece of its own;
  // inside a longer run it is measured with the run.
  float Across(const Pieces& pieces) {
    float x = 0;
    for (const auto& p : pieces) x += p == kPic ? E : p == "\t" ? 4 * W(" ") : W(p);
    return x;
  }
  // Width of a line as laid out: a space or tab ending it does not count.
  float LineWidth(const Pieces& pieces) {
    // Just a last piece that is itself a lone space or tab is taken off. A run such as "aaa "
    // before an emoji keeps the width of its space.
    float w = Across(pieces);
    if (!pieces.empty() && pieces.back() == " " && w >= W(" ")) w -= W(" ");
    if (!pieces.empty() && pieces.back() == "\t" && w >= 4 * W(" ")) w -= 4 * W(" ");
    return w;
  }
  // The lines drawn piece by piece where the layout should put them.
  void DrawExpected(MyGraphics& on, const WrapCase& c, float wrap, float x, float y) {
    // T is the height of the text and H that of the line. The smaller of text and picture is
    // centred in H below.
    const float T = on.StringSize("Wg")[1], H = std::max(T, E);
    for (size_t l = 0; l < c.lines.size(); ++l) {
      const float top = float(l) * H;
      const float shift = c.centred && wrap > 0 ? (wrap - LineWidth(c.lines[l])) / 2 : 0;
      float at = 0;
      for (const auto& p : c.lines[l]) {
        if (p == kPic) {
          // BuildAll fills all slots with the same blue square, so slot 0 can stand for whichever
          // emoticon the text names. After a Reset the list is empty and at(0) would throw, so
          // cases without the table must not use kPic.
          const auto& pic = Emoticons::emoticonImages.at(0);
          on.DrawPicture(true, pic, int64_t(at + x + shift), int64_t(top + y + (H - E) / 2), int64_t(E), int64_t(E), 0,
                         0, pic->Width, pic->Height);
        } else if (!p.empty() && p != " " && p != "\t")
          on.DrawString(p, at + x + shift, top + y + (H - T) / 2, 0, 0);
        // Spaces and tabs are not drawn but still move the next piece. The advance is measured on
        // g, so g and the picture drawn on must have the same font and size.
        at += p == kPic ? E : p == "\t" ? 4 * W(" ") : W(p);
      }
    }
  }
  // Measures the text, then draws it and the expected pieces on two fresh pictures and compares
  // them. Sizes are compared as floats and pixels exactly, so a piece that is half a pixel off can
  // fail the second check while passing the first.
  void Check(const WrapCase& c) {
    const float wrap = c.at > 0 ? c.at : c.wrapAt.empty() ? 0 : Across(c.wrapAt) + c.nudge;
    float widest = 0;
    for (const auto& line : c.lines) widest = std::max(widest, LineWidth(line));
    const float H = std::max(LineHeight(), E);
    const auto size = Emoticons::MeasureChatWithEmoticons(g.get(), c.text, wrap, 0);
    EXPECT_FLOAT_EQ(size[0], widest) << c.text << " at " << wrap;
    EXPECT_FLOAT_EQ(size[1], float(c.lines.size()) * H) << c.text << " at " << wrap;

    auto drawn = MyPicture::New(400, 300, GdiPlus::Format32bppARGB);
    auto expected = MyPicture::New(400, 300, GdiPlus::Format32bppARGB);
    auto dg = drawn->Graphics(), eg = expected->Graphics();
    // The same font as g, because the wrap width and the advances of the expected pieces come from
    // g.
    for (auto* s : { dg.get(), eg.get() }) s->TextFont = "Sans", s->TextSize = 12;
    dg->center = c.centred ? 1 : 0;
    // Drawn away from the corner, so that an offset dropped or applied twice moves the pixels.
    Emoticons::DrawChatWithEmoticons(dg.get(), c.text, 7, 5, wrap, 0);
    DrawExpected(*eg, c, wrap, 7, 5);
    auto a = drawn->RBPicture(true), b = expected->RBPicture(true);
    const size_t n = size_t(a->Width() * a->Height());
    size_t differ = 0;
    // Counts the differences rather than stopping at the first, which leaves one failure per case
    // instead of one per pixel.
    for (size_t i = 0; i < n; ++i) differ += a->Pixels()[i] != b->Pixels()[i];
    EXPECT_EQ(differ, 0u) << c.text << " at " << wrap << ": pixels drawn elsewhere than the lines expected";
  }
};
}  // namespace

TEST_F(LayoutLinesTest, LinesBreakWhereTheyDidBefore) {
  // The emoji as a character instead of a code. Spaces beside it stay part of their runs, which is
  // why its cases expect "aaa " where those with ":)" expect "aaa".
  const std::string pic = Emoticons::Utf8FromCodePoint(Emoticons::kBuiltIn[0].codePoint);
  // Most texts come at an exact width and just below it. "aaa aaa aaa" at the width of "aaa aaa"
  // makes two lines, and 0.01 less makes three. A space at the end of a text that is already full
  // makes a blank line, as in " aaa  aaa ".
  const WrapCase cases[] = {
    // words, cut exactly at and just before each word boundary
    { "aaa bbb ccc", {}, 0, { { "aaa bbb ccc" } } },
    { "aaa aaa aaa", { "aaa aaa" }, 0, { { "aaa aaa" }, { "aaa" } } },
    { "aaa aaa aaa", { "aaa aaa" }, -0.01f, { { "aaa" }, { "aaa" }, { "aaa" } } },
    { "aaa aaa aaa", { "aaa" }, 0, { { "aaa" }, { "aaa" }, { "aaa" } } },
    { "aaa aaa aaa", { "aaa" }, -0.01f, { { "aa" }, { "a" }, { "aa" }, { "a" }, { "aa" }, { "a" } } },
    { "aaa aaa aaa aaa aaa", { "aaa aaa" }, 1, { { "aaa aaa" }, { "aaa aaa" }, { "aaa" } } },
    { "aaa   aaa", {}, 0, { { "aaa aaa" } } },
    { " aaa  aaa ", { "aaa" }, 0, { { "aaa" }, { "aaa" }, { "" } } },
    // long words cut by characters, at each character boundary
    { "mmmmmmmmmm", { "mmmm" }, 0, { { "mmmm" }, { "mmmm" }, { "mm" } } },
    { "mmmmmmmmmm", { "mmmm" }, -0.01f, { { "mmm" }, { "mmm" }, { "mmm" }, { "m" } } },
    { "mmmmmmmmmm", { "m" }, -0.01f, { { "m" }, { "m" }, { "m" }, { "m" }, { "m" }, { "m" }, { "m" }, { "m" }, { "m" }, { "m" } } },
    { "aa mmmmmmmmmm", { "mmmm" }, 0, { { "aa" }, { "mmmm" }, { "mmmm" }, { "mm" } } },
    { "W", { "W" }, -5, { { "W" } } },
    // multibyte text is cut between characters only
    { "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", { "\xC3\xA9\xC3\xA9" }, 0,
      { { "\xC3\xA9\xC3\xA9" }, { "\xC3\xA9\xC3\xA9" }, { "\xC3\xA9" } } },
    { "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC \xE2\x82\xAC", { "\xE2\x82\xAC\xE2\x82\xAC" }, 0.01f,
      { { "\xE2\x82\xAC\xE2\x82\xAC" }, { "\xE2\x82\xAC" }, { "\xE2\x82\xAC" } } },
    // emoticons at the start, the middle and the end of lines
    { ":) aaa", { kPic, "aa" }, 0, { { kPic }, { "aaa" } } },
    { ":) aaa", { kPic, "aaa" }, 0, { { kPic, "aaa" } } },
    { "aaa aaa :)", { "aaa aaa" }, 0, { { "aaa aaa" }, { kPic } } },
    { "aaa aaa :) aaa aaa", { "aaa aaa", kPic }, 0, { { "aaa aaa", kPic }, { "aaa aaa" } } },
    { "aaa :) aaa aaa", { "aaa", kPic, "aaa" }, 0, { { "aaa", kPic, "aaa" }, { "aaa" } } },
    { ":) mmmmmm", { "mmmm" }, 0, { { kPic }, { "mmmm" }, { "mm" } } },
    { ":) :smile: <3", { kPic, kPic }, 0, { { kPic, kPic }, { kPic } } },
    { ":)", { "m" }, -5, { { kPic } } },
    { "aaa " + pic + "aaa", {}, 0, { { "aaa ", kPic, "aaa" } } },
    { "aaa " + pic + " aaa", { "aaa " }, 0, { { "aaa " }, { kPic }, { "aaa" } } },
    { "aaa " + pic + " aaa", { "aaa ", kPic }, 0, { { "aaa ", kPic }, { "aaa" } } },
    // tabs
    { "aaa\taaa", {}, 0, { { "aaa", "\t", "aaa" } } },
    { "aaa\taaa", { "aaa", "\t" }, 0, { { "aaa", "\t" }, { "aaa" } } },
    // line breaks stay inside their run
    { "aaa\naaa aaa", {}, 0, { { "aaa\naaa aaa" } } },
    { "aaa\naaa aaa", { "aaa\naaa" }, 0, { { "aaa\naaa" }, { "aaa" } } },
    { "aaa\r\naaa :)", { "aaa\r\naaa" }, 0, { { "aaa\r\naaa" }, { kPic } } },
    // centred lines
    { "aaa aaa aaa", { "aaa aaa" }, 9, { { "aaa aaa" }, { "aaa" } }, true },
    { ":) aaa", { kPic, "aa" }, 0, { { kPic }, { "aaa" } }, true },
  };
  for (const auto& c : cases) Check(c);
}

TEST_F(LayoutLinesTest, TextWithoutTheTableKeepsItsSpacesAndTabs) {
  // With the table empty the text is not split into tokens, so runs of spaces are not folded: the
  // second space of "aaa  aaa" becomes a blank line when wrapped. The code ":)" is drawn as two
  // characters.
  Emoticons::Reset();
  const WrapCase cases[] = {
    { "aaa  aaa", { "aaa" }, 1, { { "aaa" }, { "" }, { "aaa" } } },
    { "  aaa", {}, 0, { { " aaa" } } },
    { "aaa :)", {}, 0, { { "aaa :)" } } },
    { "aaa\taaa aaa", { "aaa\taaa" }, 0, { { "aaa\taaa" }, { "aaa" } } },
  };
  for (const auto& c : cases) Check(c);
}

namespace {
// Sequences of two, four, three and two bytes, so that a cut by bytes instead of characters would
// break them.
const std::string kAlef = "\xD7\x90", kWoman = "\xF0\x9F\x91\xA9", kJoiner = "\xE2\x80\x8D", kAcute = "\xCC\x81";
std::string Times(const std::string& unit, int n) {
  std::string t;
  for (int i = 0; i < n; ++i) t += unit;
  return t;
}
}  // namespace

// One unbroken run of each shape: a word, emoji side by side or joined, Hebrew and Latin in
// turn, letters under combining marks; cut by characters, never inside one.
TEST_F(LayoutLinesTest, UnbrokenRunsOfEveryShapeBreakWhereTheyDidBefore) {
  const std::string ha = kAlef + "a", e = "e" + kAcute, w = kWoman, wj = kWoman + kJoiner;
  // The wrap widths are those of whole units: five units at the width of two give lines of two,
  // two and one. Each width is measured on the joined run, because mixed directions or joined
  // emoji need not be as wide as their parts added up.
  const WrapCase cases[] = {
    { Times(ha, 5), { Times(ha, 2) }, 0, { { Times(ha, 2) }, { Times(ha, 2) }, { ha } } },
    { Times(ha, 4) + " " + ha, { Times(ha, 2) }, 0, { { Times(ha, 2) }, { Times(ha, 2) }, { ha } } },
    { Times(ha, 2) + " " + Times(ha, 2) + " " + ha, { Times(ha, 2) + " " + Times(ha, 2) }, 0,
      { { Times(ha, 2) + " " + Times(ha, 2) }, { ha } } },
    { Times(w, 5), { Times(w, 2) }, 0, { { Times(w, 2) }, { Times(w, 2) }, { w } } },
    { Times(wj, 5), { Times(wj, 2) }, 0, { { Times(wj, 2) }, { Times(wj, 2) }, { wj } } },
    { Times(e, 5), { Times(e, 2) }, 0, { { Times(e, 2) }, { Times(e, 2) }, { e } } },
    { Times(e, 5), { Times(e, 2) }, -0.01f, { { e }, { e }, { e }, { e }, { e } } },
    { Times(e, 2) + " " + Times(e, 2), { Times(e, 2) }, 0, { { Times(e, 2) }, { Times(e, 2) } } },
  };
  for (const auto& c : cases) Check(c);
}

// A bubble of 4 KiB without a place to break, measured at the bubble's 120 pixels and drawn at
// the width measured, takes processor time linear in its length, and its lines are as before:
// from each line's start as many whole characters as fit, at least one.
TEST_F(LayoutLinesTest, ABubbleOfOneLongUnbrokenRunIsLaidOutInLinearTime) {
  for (int shape = 0; shape < kc_test::kUnbrokenShapes; ++shape) {
    const std::string text = kc_test::UnbrokenRun(shape, 4096, uint32_t(shape + 1));
    // Processor time of this thread, not clock time, so other work on the machine does not count
    // against the bound.
    const double t0 = fw::ThreadCpuMicroseconds();
    const auto size = Emoticons::MeasureChatWithEmoticons(g.get(), text, 120, 0);
    // Drawing at the measured width means that the widest line must still fit a width equal to its
    // own.
    Emoticons::DrawChatWithEmoticons(g.get(), text, 0, 0, size[0], 0);
    const double ms = (fw::ThreadCpuMicroseconds() - t0) / 1000;
    EXPECT_LT(ms, 1000 * kc_test::ProcessorSecondsBound(0.05)) << kc_test::kUnbrokenShapeNames[shape];

    WrapCase c { text, {}, 0, {} };
    c.at = 120;
    const std::string_view t = text;
    // Gives the start of the next character by stepping over UTF-8 continuation bytes, whose top
    // two bits are 10. From the start of a two byte character at 0 it returns 2.
    auto next = [&t](size_t at) {
      ++at;
      while (at < t.size() && (uint8_t(t[at]) & 0xC0) == 0x80) ++at;
      return at;
    };
    for (size_t start = 0; start < t.size();) {
      // The first character is taken without measuring, so a line is never empty and the loop
      // moves on even if that character is wider than 120. Each longer candidate is measured whole
      // from the line's start, since the width of a run need not be the sum of its characters.
      size_t end = next(start);
      while (end < t.size() && W(std::string(t.substr(start, next(end) - start))) <= 120) end = next(end);
      c.lines.push_back({ std::string(t.substr(start, end - start)) });
      start = end;
    }
    // Working out the lines and comparing the pixels lies outside the timed part, as the measuring
    // above is far slower than the layout may be.
    Check(c);
  }
}
