/*
 * Draws through MyGraphics onto small clear pictures and reads the pixels back, so both what is
 * painted and what must stay untouched can be checked. Colours, gradients and pictures are
 * compared with computed words, while text is compared with widths measured on the same native
 * context. That context's font has to be set before measuring or wrapping, because the line breaks
 * depend on it. Calls that have no effect here are checked by their status or by unchanged pixels.
 */
#include "graphics/MyGraphics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "tests/graphics/PictureTestSupport.h"

using pictest::At;

namespace {
// A clear target and its surface.
struct Target {
  explicit Target(int64_t w = 64, int64_t h = 8) : pic(MyPicture::New(w, h)), g(pic->Graphics()) {}
  uint32_t at(int64_t x, int64_t y) { return At(*pic->mNativePic, x, y); }
  // Declared before g because members are initialised in declaration order and g is obtained from
  // pic.
  std::shared_ptr<MyPicture> pic;
  std::shared_ptr<MyGraphics> g;
};
}  // namespace

TEST(MyGraphics, NoContextDrawsNothingAndGdiOnlyCallsAnswerUnsupported) {
  // Built this way the object has no context, and drawing calls must simply return, with text
  // measuring as zero. Passing a null context to the other constructor is an error and throws.
  MyGraphics g{MyGraphics::ForPicture{}};
  g.DrawLine(0, 0, 5, 5);
  g.DrawRect(0, 0, 5, 5);
  g.FillRect(0, 0, 5, 5);
  g.DrawString("x", 0, 0, 10, 10);
  EXPECT_EQ(g.StringSize("x"), (std::vector<float>{0, 0}));
  g.DrawPicture(true, MyPicture::New(2, 2), 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_THROW(MyGraphics(std::shared_ptr<fw::Graphics>()), fw::NilObjectException);

  Target t(8, 8);
  // A snapshot from before the calls, so that a single changed pixel in the 8 × 8 picture fails
  // the comparison.
  auto before = pictest::Words(*t.pic->mNativePic);
  t.g->FillColor(255, 255, 0, 0);
  t.g->DrawOval(0, 0, 8, 8);
  t.g->DrawPolygon({0, 0, 7, 0, 7, 7});
  t.g->FillRoundedRect(0, 0, 8, 8, 3);
  t.g->FillCloud(100, 60, true, 8);
  EXPECT_EQ(pictest::Words(*t.pic->mNativePic), before);
  // Reading the status also resets it: the first call returns 17, the second 0.
  EXPECT_EQ(t.g->GetLastStatus(), 17);
  EXPECT_EQ(t.g->GetLastStatus(), 0);
  t.g->SetAntiAlias(true);
  EXPECT_FALSE(t.g->AntiAlias());
  // A null transform is answered with 2, a different status from the 17 that ResetTransform gives.
  EXPECT_EQ(t.g->SetTransform(nullptr), 2);
  EXPECT_EQ(t.g->ResetTransform(), 17);
  t.g->setScale(2, 3);
  EXPECT_EQ(t.g->BaseScale(), 2.0f);
  // A negative factor does not keep the earlier scale of 2 but puts it back to 1.
  t.g->setScale(-1, 3);
  EXPECT_EQ(t.g->BaseScale(), 1.0f);
}

TEST(MyGraphics, ColoursReachTheContextOpaque) {
  // The fourth framework component is transparency, so 0 is opaque. Whatever alpha the setter
  // receives, the surface must end up with 0 there.
  struct Case {
    const char* name;
    std::function<void(MyGraphics&)> set;
    fw::Color fill;
  } cases[] = {
      {"packed white at alpha 221", [](MyGraphics& g) { g.FillColor(0xDDFFFFFFu); }, fw::Color::RGB(255, 255, 255, 0)},
      {"four zero bytes", [](MyGraphics& g) { g.FillColor(0, 0, 0, 0); }, fw::Color::RGB(0, 0, 0, 0)},
      {"framework colour's alpha dropped", [](MyGraphics& g) { g.FillColor(255, fw::Color::RGB(1, 2, 3, 200)); },
       fw::Color::RGB(1, 2, 3, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Target t(4, 4);
    c.set(*t.g);
    t.g->FillRect(0, 0, 4, 4);
    EXPECT_EQ(t.pic->mNativePic->RGBSurface()->Pixel(1, 1), c.fill);
  }
  Target t(4, 4);
  // 511 does not fit in a byte; the pen reports 255 and the line colour is stored opaque.
  t.g->LineColor(511, 10, 20, 30);
  EXPECT_EQ(t.g->MyPen()->color.GetAlpha(), 255);
  EXPECT_EQ(t.g->mLineColor, fw::Color::RGB(10, 20, 30, 0));
  // Two calls must return the same brush, not a new one each time.
  EXPECT_EQ(t.g->MyBrush(), t.g->MyBrush());
}

TEST(MyGraphics, GradientBands) {
  // Red to blue, horizontal: band 15 is (132, 0, 123).
  auto band = [](int i) { return uint32_t(0xFF000000u | uint32_t(255 - (255 * i + 15) / 31) << 16 | uint32_t((255 * i + 15) / 31)); };
  {
    // 64 columns give the 32 bands two columns each, starting at x = 3. The bands are spread over
    // the filled rectangle, not over the gradient's own span of 0 to 100.
    Target t(70, 2);
    t.g->GradientLinear(0, 5, 100, 5, 255, fw::Color::RGB(255, 0, 0), 255, fw::Color::RGB(0, 0, 255), 0);
    EXPECT_TRUE(t.g->GradientIsHorizontal());
    t.g->FillRect(3, 0, 64, 2);
    for (int i = 0; i < 32; ++i) {
      EXPECT_EQ(t.at(3 + 2 * i, 0), band(i)) << i;
      EXPECT_EQ(t.at(4 + 2 * i, 1), band(i)) << i;
    }
    // Band 15 has blue (255 * 15 + 15) / 31 = 123, or 7B, and red 255 - 123 = 132, or 84. The 15
    // added before dividing rounds to the nearest level.
    EXPECT_EQ(t.at(30 + 3, 0), 0xFF84007Bu);
    EXPECT_EQ(t.at(2, 0), 0u);
    EXPECT_EQ(t.at(67, 0), 0u);
  }
  {
    // Width 10: one-pixel bands overlap; each column shows the last band painted there.
    Target t(12, 1);
    t.g->GradientLinear(0, 5, 100, 5, 255, fw::Color::RGB(255, 0, 0), 255, fw::Color::RGB(0, 0, 255), 0);
    t.g->FillRect(1, 0, 10, 1);
    for (int col = 0; col < 10; ++col) {
      int last = 0;
      // Band i starts at column 10 * i / 32, so bands 0 to 3 all start in column 0 and the last of
      // them, band 3, stays visible. Column 9 ends up with band 31.
      for (int i = 0; i < 32; ++i)
        if (10 * i / 32 == col) last = i;
      EXPECT_EQ(t.at(1 + col, 0), band(last)) << col;
    }
    EXPECT_EQ(t.at(11, 0), 0u);
  }
  {
    Target t(4, 1);
    t.g->GradientLinear(0, 5, 100, 5, 255, fw::Color::RGB(255, 0, 0), 255, fw::Color::RGB(0, 0, 255), 0);
    // A width of zero still paints one column, and since all bands land on it the last one
    // remains.
    t.g->FillRect(2, 0, 0, 1);
    EXPECT_EQ(t.at(2, 0), band(31));
    EXPECT_EQ(t.at(3, 0), 0u);
  }
  // Only a line with equal y and clearly different x counts as horizontal. A slant does not, nor
  // does a single point, nor 0.9 to 0.2, whose ends are less than one unit apart.
  struct Dir {
    float x1, y1, x2, y2;
    bool horizontal;
  } dirs[] = {{0, 5, 100, 5, true}, {0, 0, 100, 50, false}, {10, 10, 10, 10, false}, {0.9f, 5, 0.2f, 5, false}};
  for (const auto& d : dirs) {
    MyGraphics g{MyGraphics::ForPicture{}};
    g.GradientLinear(d.x1, d.y1, d.x2, d.y2, 255, fw::Color::RGB(0, 0, 0), 255, fw::Color::RGB(1, 1, 1), 0);
    EXPECT_EQ(g.GradientIsHorizontal(), d.horizontal);
  }
  // A fill colour afterwards changes the text colour, not the gradient.
  Target t(4, 1);
  t.g->GradientLinear(0, 5, 100, 5, 255, fw::Color::RGB(255, 0, 0), 255, fw::Color::RGB(0, 0, 255), 0);
  t.g->FillColor(0xFF00FF00u);
  t.g->FillRect(0, 0, 4, 1);
  EXPECT_EQ(t.at(0, 0), band(7));  // four columns: bands 0..7 overlap in the first
}

TEST(MyGraphics, DrawPictureForms) {
  auto src = pictest::Made(4, 2, std::vector<uint32_t>(8, 0xFF00FF00u));
  // The source is 4 × 2. A destination width of 0 makes the call ignore the height of 9 and the
  // source rectangle, while a height of 0 next to a real width paints nothing.
  struct Case {
    const char* name;
    int64_t dw, dh, sx, sy, sw, sh;
    int64_t coveredW, coveredH;  // from (1, 1)
  } cases[] = {
      {"destWidth 0: own size", 0, 9, 3, 3, 3, 3, 4, 2},
      {"sourceWidth 0: whole picture scaled, sourceX ignored", 8, 4, 5, 0, 0, 0, 8, 4},
      {"source rectangle", 2, 2, 1, 0, 2, 2, 2, 2},
      {"destHeight 0 draws nothing", 8, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Target t(12, 8);
    t.g->DrawPicture(true, src, 1, 1, c.dw, c.dh, c.sx, c.sy, c.sw, c.sh);
    // The whole target is scanned. Even the largest case, 8 × 4 from (1, 1), leaves free columns
    // and rows around it, so painting too far in either direction is noticed.
    for (int64_t y = 0; y < 8; ++y)
      for (int64_t x = 0; x < 12; ++x) {
        bool inside = x >= 1 && y >= 1 && x < 1 + c.coveredW && y < 1 + c.coveredH;
        EXPECT_EQ(t.at(x, y), inside ? 0xFF00FF00u : 0u) << x << "," << y;
      }
  }
  Target f(40, 30);
  // The destination runs from 10.5 to 32.75. Only a pixel well inside and one outside are checked,
  // which leaves the fractional edges open.
  f.g->DrawPicture1(src, 10.5f, 2, 22.25f, 4, 0, 0, 0, 0);
  EXPECT_EQ(f.at(20, 3), 0xFF00FF00u);
  EXPECT_EQ(f.at(9, 3), 0u);
}

TEST(MyGraphics, DrawPictureHonoursOpacityAndBrightness) {
  // Opacity scales the alpha, so 0.5 turns FF into 80. Brightness 0.25 adds 63 to each channel:
  // 0x20 becomes 0x5F. With both set, the two effects combine in one draw.
  struct Case {
    const char* name;
    float opacity, brightness;
    uint32_t expected;
  } cases[] = {
      {"opacity 1", 1.0f, 0, 0xFF204060u},
      {"nearest single to 0.999 is not faded", 0.999f, 0, 0xFF204060u},
      {"0.9989999 goes through a copy, which fades by less than a level", 0.9989999f, 0, 0xFF204060u},
      {"opacity 0.5", 0.5f, 0, 0x80204060u},
      {"opacity 0 is invisible", 0.0f, 0, 0u},
      {"negative opacity is drawn as it is", -0.5f, 0, 0xFF204060u},
      {"brightness", 1.0f, 0.25f, 0xFF5F7F9Fu},
      {"brightened and faded", 0.5f, 0.25f, 0x805F7F9Fu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto src = pictest::Made(2, 2, std::vector<uint32_t>(4, 0xFF204060u));
    src->SetOpacity(c.opacity);
    src->SetBrightness(c.brightness);
    Target t(4, 4);
    t.g->DrawPicture(false, src, 1, 1, 0, 0, 0, 0, 0, 0);
    uint32_t got = t.at(1, 1);
    // Blending goes through premultiplied pixels: allow one level in the colour.
    EXPECT_EQ(got >> 24, c.expected >> 24);
    // With an expected alpha of 0 nothing is visible, so the colour bits are not compared.
    if (c.expected >> 24) {
      for (int shift : {16, 8, 0}) EXPECT_NEAR(int(got >> shift & 255), int(c.expected >> shift & 255), 1);
    }
    EXPECT_EQ(src->Opacity(), c.opacity);  // the picture itself is not changed
  }
}

TEST(MyGraphics, WrapsTextAtWords) {
  Target t(200, 100);
  t.g->TextFont = "DejaVu Sans";
  t.g->TextSize = 12;
  // The wrapping function is static and receives only the native context, while StringSize is
  // called on the MyGraphics object. Both get the same font and size so that their results can be
  // compared.
  auto& g = *t.g->NativeGraphics();
  g.SetTextFont("DejaVu Sans");
  g.SetTextSize(12);
  double two = g.TextWidth("abcd abcd"), three = g.TextWidth("abcd abcd abcd");
  // Halfway between the widths of two and three words, so two fit and three do not, whatever the
  // exact font metrics are.
  float fit = float((two + three) / 2);
  struct Case {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"two words fit, the third goes on", "abcd abcd abcd", fit, {"abcd abcd", "abcd"}},
      {"leading spaces go", "  abcd", fit, {"abcd"}},
      {"two spaces inside a fitting line stay", "ab  cd", fit, {"ab  cd"}},
      {"blank lines vanish", "ab\n\ncd", fit, {"ab", "cd"}},
      {"empty text", "", fit, {}},
      {"no width: unchanged", "ab\ncd", 0, {"ab\ncd"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MyGraphics::WrapTextLinesMac(g, c.text, c.width), c.lines);
  }
  // With a third of the word's width and no space to break at, the word must be split between
  // characters, into three pieces or more.
  float narrow = float(g.TextWidth("abcdefghijkl")) / 3;
  auto pieces = MyGraphics::WrapTextLinesMac(g, "abcdefghijkl", narrow);
  EXPECT_GE(pieces.size(), 3u);
  for (const auto& p : pieces) EXPECT_TRUE(g.TextWidth(p) <= narrow || p.size() == 1) << p;
  // A single character wider than the width still makes a line.
  EXPECT_EQ(MyGraphics::WrapTextLinesMac(g, "WW", 1), (std::vector<std::string>{"W", "W"}));

  auto one = t.g->StringSize("Wg");
  EXPECT_FLOAT_EQ(one[0], float(g.TextWidth("Wg")));
  EXPECT_FLOAT_EQ(one[1], float(g.TextHeight()));
  // The width holds two words, so five words need lines of two, two and one.
  auto wrapped = t.g->StringSize("abcd abcd abcd abcd abcd", float(g.TextWidth("abcd abcd")) + 1);
  EXPECT_FLOAT_EQ(wrapped[1], 3 * float(g.TextHeight()));
  t.g->bold = t.g->italic = true;
  // The style flags add up: bold and italic give 3, and underline and strikeout add another 12.
  EXPECT_EQ(t.g->MyFontStyle(), 3);
  t.g->Underline = t.g->Strikeout = true;
  EXPECT_EQ(t.g->MyFontStyle(), 15);
}

// Wrapping remembers its last lines per text: asked again at another width, or in another
// font, a text still gets the lines of that width and font, boundaries included.
TEST(MyGraphics, WrapsAgainAtEachWidthAndFont) {
  Target t(200, 100);
  auto& g = *t.g->NativeGraphics();
  g.SetTextFont("DejaVu Sans");
  g.SetTextSize(12);
  const std::string text = "abcd abcd abcd";
  const double one = g.TextWidth("abcd"), two = g.TextWidth("abcd abcd"), three = g.TextWidth(text);
  // Derives the lines from measured widths, with an exact fit counting as fitting. It never splits
  // a word, so it is valid only for widths of at least one word; the smallest used below is half a
  // unit more than that.
  auto expected = [&](float w) -> std::vector<std::string> {
    if (three <= double(w)) return { text };
    if (two <= double(w)) return { "abcd abcd", "abcd" };
    return { "abcd", "abcd", "abcd" };
  };
  // Converting to float can round to either side of the measured double, so this value and its
  // nearest neighbours probe the boundary itself; expected() compares in double to decide each
  // one.
  const float twoAsFloat = float(two);
  // Several widths come back after others have been used, so lines remembered for another width
  // would show up as a mismatch.
  const float widths[] = { float(three) + 1, float((two + three) / 2), float(one) + 0.5f, float(three) + 1,
                           twoAsFloat, std::nextafter(twoAsFloat, 0.0f), std::nextafter(twoAsFloat, 1e9f),
                           float(three), float((two + three) / 2) };
  for (float w : widths) {
    SCOPED_TRACE(w);
    EXPECT_EQ(MyGraphics::WrapTextLinesMac(g, text, w), expected(w));
  }
  // A word broken between characters, then the same word with room for it.
  const std::string word = "abcdefghijkl";
  const float narrow = float(g.TextWidth(word)) / 3, wide = float(g.TextWidth(word)) + 1;
  for (float w : { narrow, wide, narrow }) {
    auto pieces = MyGraphics::WrapTextLinesMac(g, word, w);
    std::string joined;
    for (const auto& p : pieces) {
      joined += p;
      EXPECT_TRUE(g.TextWidth(p) <= double(w) || p.size() == 1) << p << " at " << w;
    }
    // The pieces must join up to the whole word, which shows that no character is lost or doubled
    // at a break.
    EXPECT_EQ(joined, word);
    // One piece is expected exactly when the word has room. The narrow width is asked for before
    // and after the wide one, so an answer carried over either way fails.
    EXPECT_EQ(pieces.size() == 1, w == wide);
  }
  // The same text and width in a larger font wraps for that font.
  const float fitsTwo = float((two + three) / 2);
  EXPECT_EQ(MyGraphics::WrapTextLinesMac(g, text, fitsTwo).size(), 2u);
  // The width that held two words at size 12 now holds only one, so the lines must be worked out
  // anew.
  g.SetTextSize(24);
  EXPECT_EQ(MyGraphics::WrapTextLinesMac(g, text, fitsTwo), (std::vector<std::string>{ "abcd", "abcd", "abcd" }));
  g.SetTextSize(12);
  const float justTwo = float(two) + 0.5f;
  EXPECT_EQ(MyGraphics::WrapTextLinesMac(g, text, justTwo), expected(justTwo));
  g.SetBold(true);
  // Without this condition the check below would prove nothing: if bold text were no wider, two
  // words would still fit on a line.
  ASSERT_GT(g.TextWidth("abcd abcd"), double(justTwo));
  EXPECT_EQ(MyGraphics::WrapTextLinesMac(g, text, justTwo), (std::vector<std::string>{ "abcd", "abcd", "abcd" }))
      << "bold is wider";
  g.SetBold(false);
}

TEST(MyGraphics, WrappedLinesAreOneLineHeightApart) {
  Target t(200, 100);
  t.g->TextFont = "DejaVu Sans";
  t.g->FillColor(0xFF000000u);
  auto& g = *t.g->NativeGraphics();
  g.SetTextFont("DejaVu Sans");
  g.SetTextSize(12);
  float width = float(g.TextWidth("HHHH")) + 1;
  t.g->DrawString("HHHH HHHH", 2, 5, width, 1);  // the height does not clip
  // Tells whether any pixel in rows y0 up to but not including y1 has some alpha. Rows outside the
  // picture are cut off.
  auto inked = [&](int64_t y0, int64_t y1) {
    for (int64_t y = std::max<int64_t>(y0, 0); y < std::min<int64_t>(y1, 100); ++y)
      for (int64_t x = 0; x < 200; ++x)
        if (t.at(x, y) >> 24) return true;
    return false;
  };
  int64_t lh = int64_t(g.TextHeight());
  EXPECT_FALSE(inked(0, 5));
  EXPECT_TRUE(inked(5, 5 + lh));
  EXPECT_TRUE(inked(5 + lh, 5 + 2 * lh));
  // Starts one row below the second line, which leaves a row of slack because lh is the text
  // height cut to an integer.
  EXPECT_FALSE(inked(5 + 2 * lh + 1, 100));
}
