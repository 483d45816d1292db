// Text laid out a line at a time draws what one layout of the whole text draws, pixel for
// pixel, and measures as wide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/draw/RGBSurface.h"

using fw::Color;
using fw::Graphics;
using fw::Picture;

namespace {

struct LineCanvas {
  explicit LineCanvas(int w, int h) : pic(w, h), g(pic.Graphics()) { g->SetForeColor(Color::RGB(10, 20, 200)); }
  Picture pic;
  std::shared_ptr<Graphics> g;
};

// The pixels that differ between the two pictures.
int PixelsApart(Picture& a, Picture& b) {
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) n += !(a.RGBSurface()->Pixel(x, y) == b.RGBSurface()->Pixel(x, y));
  return n;
}
int InkedPixels(Picture& a) {
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) n += a.RGBSurface()->Pixel(x, y).alpha != 255;
  return n;
}

std::string Repeated(const std::string& unit, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += unit;
  return s;
}

// Texts of several lines (and of one) that need no wrap at 160 pixels: lines of their own
// heights (emoji), right to left lines aligned to the widest, empty lines, every paragraph
// end, bad bytes, and far more lines than the picture shows.
const std::vector<std::pair<const char*, std::string>>& LineTexts() {
  static const std::vector<std::pair<const char*, std::string>> texts = {
    { "one line", "Hg quick" },
    { "short lines", "ab\ncd\n\nef\n" },
    { "right to left", "abc def\n\xd7\x90\xd7\x91\xd7\x92 ab\nlonger line\n\xd7\x93\xd7\x94" },
    { "emoji", "ab\n\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7 x\ncd" },
    { "combining marks", "a\xcc\x81\xcc\x80\xcc\x82\nb\xcc\xa3\xcc\xa4\nc" },
    { "paragraph ends", "ab\r\ncd\ref\xe2\x80\xa9gh" },
    { "bad bytes", "a\xe2\x80\nb\xff\xfe\nc\xd7" },
    { "many lines", Repeated("ab\n\xd7\x90\xd7\x91\n", 400) + "end" },
  };
  return texts;
}

}  // namespace

TEST(GraphicsLines, LinesDrawnOneAtATimeMatchOneLayoutOfTheWholeText) {
  for (const auto& [what, text] : LineTexts())
    for (bool underline : { false, true })
      for (double wrap : { 0.0, 160.0 }) {
        SCOPED_TRACE(std::string(what) + (underline ? ", underlined" : "") + (wrap > 0 ? ", at a width" : ""));
        LineCanvas whole(220, 160), lines(220, 160);
        for (LineCanvas* d : { &whole, &lines }) {
          d->g->SetTextFont("Serif");
          d->g->SetTextSize(15);
          d->g->SetUnderline(underline);
        }
        ASSERT_LE(lines.g->TextWidthOfLines(text), 160) << "the case needs a wrap";
        EXPECT_EQ(lines.g->TextWidthOfLines(text), whole.g->TextWidth(text));
        whole.g->DrawString(text, 30, 20, wrap);
        if (wrap > 0) {
          lines.g->DrawCutLines(text, [&](const Graphics::LineSink& sink) { Graphics::EachParagraph(text, sink); }, 30,
                                20, wrap);
        } else {
          lines.g->DrawStringLines(text, 30, 20);
        }
        EXPECT_GT(InkedPixels(lines.pic), 20);
        EXPECT_EQ(PixelsApart(whole.pic, lines.pic), 0);
      }
}

// A line wider than enough ends the measure; the width found is at least enough.
TEST(GraphicsLines, AMeasureEndsAtALineWiderThanAsked) {
  LineCanvas d(10, 10);
  const std::string text = "ab\n" + Repeated("wide ", 40) + "\n" + Repeated("ab\n", 1000);
  const double full = d.g->TextWidthOfLines(text);
  EXPECT_EQ(full, d.g->TextWidth(text));
  EXPECT_EQ(d.g->TextWidthOfLines(text, 50), full) << "the wide line is the widest";
  EXPECT_EQ(d.g->TextWidthOfLines("ab\ncd", 1), d.g->TextWidth("ab")) << "ends at the first line past 1";
}

// The lines a text is cut into end where a layout ends its paragraphs.
TEST(GraphicsLines, ParagraphsEndWhereALayoutEndsThem) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
    { "", { "" } },
    { "ab", { "ab" } },
    { "a\nb\n", { "a", "b", "" } },
    { "a\r\nb\rc\n\nd", { "a", "b", "c", "", "d" } },
    { "a\xe2\x80\xa9" "b", { "a", "b" } },
    { "a\xe2\x80\nb", { "a\xe2\x80", "b" } },
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    Graphics::EachParagraph(c.text, [&](std::string_view line) {
      got.emplace_back(line);
      return true;
    });
    EXPECT_EQ(got, c.lines) << c.text;
  }
  int asked = 0;
  Graphics::EachParagraph("a\nb\nc", [&](std::string_view) { return ++asked < 2; });
  EXPECT_EQ(asked, 2) << "no line is given after the sink said stop";
}

// Lines past the bottom of the clip are not asked for.
TEST(GraphicsLines, LinesBelowTheClipAreNotCut) {
  LineCanvas d(100, 60);
  int asked = 0;
  d.g->DrawCutLines("many", [&](const Graphics::LineSink& sink) {
    for (int i = 0; i < 10000 && sink("ab"); ++i) ++asked;
  }, 5, 15, 0);
  EXPECT_GT(asked, 2);
  EXPECT_LT(asked, 20) << "lines were cut far below the picture";
}
