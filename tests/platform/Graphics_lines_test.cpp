// Text laid out a line at a time, and a long line laid out only as far as it shows, draws
// what one layout of the whole text draws, pixel for pixel, and measures as wide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/Graphics.h"
#include "platform/draw/LineHead.h"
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

namespace {

// A line past a head's bytes, yet narrow enough for a picture to hold it whole.
std::string LongLine(const std::string& start, const std::string& unit, const std::string& end = "", size_t bytes = 2200) {
  std::string s = start;
  while (s.size() < bytes) s += unit;
  return s + end;
}

}  // namespace

// A long unwrapped line drawn into a small picture shows, pixel for pixel, what the whole line
// shows there when drawn through a clip that holds all of it: only a head of it is laid out
// where it reads left to right and stands alone, only what shows of a line with words read
// right to left, the whole line where later lines are placed under it.
TEST(GraphicsLines, ALongLineInASmallClipShowsWhatTheWholeLineShows) {
  const std::string family = "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7";
  const std::string cjk = "\xe6\xbc\xa2\xe5\xad\x97\xe3\x81\x8b\xe3\x81\xaa";
  const std::string emoji = "\xf0\x9f\x98\x80";
  const struct {
    const char* what;
    std::string text;
    double size = 12;
  } texts[] = {
    { "one word", LongLine("Hg", "w") },
    { "words and spaces", LongLine("", "quick brown fox ") },
    { "combining marks", LongLine("", "a\xcc\x81\xcc\x80 b\xcc\xa3 ") },
    { "heaped marks", LongLine("", "i\xcc\x81\xcc\x80\xcc\x82\xcc\x83\xcc\x84\xcc\x86", "", 8000) },  // heads grow
    { "joined emoji", LongLine("", family + " x") },
    { "CJK", LongLine("", cjk) },
    { "digits before a script", std::string(1500, '7') + cjk + LongLine("", "8") },
    { "a Hebrew word first", LongLine("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d abc ", "def ") },
    { "a Hebrew word last", LongLine("abc ", "def ", " \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d end") },
    { "one word ending in a Hebrew letter", LongLine("Hg", "w", "\xd7\x90") },
    { "Hebrew words", LongLine("", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\x90\xd7\x91 ") },
    { "Hebrew and Latin in turn", LongLine("", "\xd7\x90" "a") },
    { "a long Hebrew run after Latin", LongLine("abc def ", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d ", "12") },
    { "Arabic words", LongLine("", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 \xd8\xb9\xd9\x84\xd9\x8a\xd9\x83\xd9\x85 ") },
    { "tabs", LongLine("", "ab\tcd\t") },
    { "bad bytes", LongLine("", "ab\xff\xe2\x80 ") },
    // An emoji at the end hangs lower than the letters: a line's height (and ascent) come
    // from all of it. Large, so that the next line's shift would show.
    { "taller tail", LongLine("Hg", "w", emoji) },
    { "paragraph ends after", LongLine("Hg", "w", emoji) + "\n\r\n" },
    { "a line after", LongLine("Hg", "i", emoji, 1500) + "\nHg", 48 },
    { "a line before", "Hg\n" + LongLine("Hg", "w", emoji) },
    { "characters no font has", LongLine("", cjk, "Hg") },
  };
  for (const auto& [what, text, size] : texts)
    for (bool underline : { false, true })
      for (bool lines : { false, true }) {
        SCOPED_TRACE(std::string(what) + (underline ? ", underlined" : "") + (lines ? ", a line at a time" : ""));
        LineCanvas whole(30000, 140), clipped(600, 140);
        for (LineCanvas* d : { &whole, &clipped }) {
          d->g->SetTextFont("Serif");
          d->g->SetTextSize(size);
          d->g->SetUnderline(underline);
        }
        ASSERT_LT(whole.g->TextWidthOfLines(text), 29000) << "the whole picture cannot hold the line";
        for (LineCanvas* d : { &whole, &clipped }) {
          if (lines) d->g->DrawStringLines(text, 10, 20);
          else d->g->DrawString(text, 10, 20);
        }
        int apart = 0;
        for (int y = 0; y < clipped.pic.Height(); ++y)
          for (int x = 0; x < clipped.pic.Width(); ++x)
            apart += !(clipped.pic.RGBSurface()->Pixel(x, y) == whole.pic.RGBSurface()->Pixel(x, y));
        EXPECT_GT(InkedPixels(clipped.pic), 100);
        EXPECT_EQ(apart, 0);
      }
}

// A long line drawn from far left of a small picture (a centred label) shows, pixel for
// pixel, what the whole line shows there: the part before the clip is stepped over by its
// width, and only the part the clip shows is laid out.
TEST(GraphicsLines, ALineFromFarLeftOfTheClipShowsWhatTheWholeLineShows) {
  const struct {
    const char* what;
    std::string text;
  } texts[] = {
    { "words and spaces", LongLine("", "quick brown fox ", "", 4000) },
    { "one word", LongLine("Hg", "w", "", 2400) },
    { "Hebrew words", LongLine("", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\x90\xd7\x91 ", "", 6000) },
    { "a Hebrew run in Latin", LongLine("", "abc def ", "", 400) + LongLine(" ", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d ", " end") },
  };
  constexpr int kFar = 3000;  // how far left of the small picture the line starts
  for (const auto& [what, text] : texts)
    for (bool lines : { false, true }) {
      SCOPED_TRACE(std::string(what) + (lines ? ", a line at a time" : ""));
      LineCanvas whole(30000, 60), clipped(500, 60);
      for (LineCanvas* d : { &whole, &clipped }) {
        d->g->SetTextFont("Serif");
        d->g->SetTextSize(12);
      }
      ASSERT_GT(whole.g->TextWidthOfLines(text), kFar + 1000) << "the line does not cross the small picture";
      ASSERT_LT(whole.g->TextWidthOfLines(text), 29000) << "the whole picture cannot hold the line";
      for (auto [d, x] : { std::pair { &whole, 10.0 }, std::pair { &clipped, 10.0 - kFar } }) {
        if (lines) d->g->DrawStringLines(text, x, 30);
        else d->g->DrawString(text, x, 30);
      }
      int apart = 0;
      for (int y = 0; y < clipped.pic.Height(); ++y)
        for (int x = 0; x < clipped.pic.Width(); ++x)
          apart += !(clipped.pic.RGBSurface()->Pixel(x, y) == whole.pic.RGBSurface()->Pixel(x + kFar, y));
      EXPECT_GT(InkedPixels(clipped.pic), 100);
      EXPECT_EQ(apart, 0);
    }
}

// A megabyte line drawn into a small picture: only what shows of it is laid out, and kept
// shaped for the next time it is drawn as a short line is, which the whole line is never;
// whether it reads left to right, ends in a letter read right to left, is read right to left
// throughout or starts far left of the picture.
TEST(GraphicsLines, OnlyWhatShowsOfAMegabyteLineIsLaidOut) {
  const std::string alef = "\xd7\x90";
  const struct {
    const char* what;
    std::string text;
    double x;
  } texts[] = {
    { "one word", "Hg" + std::string(1 << 20, 'w'), 10 },
    { "one word ending in a Hebrew letter", "Hg" + std::string(1 << 20, 'w') + alef, 10 },
    { "Hebrew and Latin in turn", Repeated(alef + "a", 1 << 18), 10 },
    { "from far left", "Hg" + std::string(1 << 20, 'w'), -20000 },
  };
  for (const auto& [what, text, x] : texts)
    for (bool lines : { false, true }) {
      SCOPED_TRACE(std::string(what) + (lines ? ", a line at a time" : ""));
      LineCanvas d(200, 40);
      Graphics::ForgetShapedLines();
      if (lines) d.g->DrawStringLines(text, x, 20);
      else d.g->DrawString(text, x, 20);
      EXPECT_GT(InkedPixels(d.pic), 100);
      EXPECT_GT(Graphics::ShapedLineBytes(), 0u) << "no part was kept";
      EXPECT_LT(Graphics::ShapedLineBytes(), size_t(1) << 20);
    }
}

// A cluster keeps its first marks, up to kMaxClusterMarks, wherever they stand in it; a text
// without a cluster of more is not copied.
TEST(GraphicsLines, ClustersKeepTheirFirstMarks) {
  const std::string acute = "\xcc\x81", zwj = "\xe2\x80\x8d";
  const size_t most = fw::kMaxClusterMarks;
  const struct {
    const char* what;
    std::string text, kept;
  } cases[] = {
    { "plain", "abc", "abc" },
    { "as many as kept", "a" + Repeated(acute, int(most)) + "b", "a" + Repeated(acute, int(most)) + "b" },
    { "more", "a" + Repeated(acute, 1000) + "b", "a" + Repeated(acute, int(most)) + "b" },
    { "two clusters", "a" + Repeated(acute, 20) + "b" + Repeated(acute, 20), "a" + Repeated(acute, 20) + "b" + Repeated(acute, 20) },
    { "joined", "a" + Repeated(zwj + acute, 40), "a" + Repeated(zwj + acute, int(most)) + Repeated(zwj, 40 - int(most)) },
    { "after a bad byte", "a\xff" + Repeated(acute, 40), "a\xff" + Repeated(acute, int(most)) },
    { "at the start", Repeated(acute, 40) + "x", Repeated(acute, int(most)) + "x" },
  };
  for (const auto& c : cases) {
    std::string store;
    const std::string_view kept = fw::CappedMarks(c.text, store);
    EXPECT_EQ(kept, c.kept) << c.what;
    if (c.kept == c.text) {
      EXPECT_EQ(kept.data(), c.text.data()) << c.what << ": copied";
    }
  }
}

// Heads end where no cluster of characters drawn as one is cut, and only a line that reads
// left to right and is one line may have one; the head holds the first character of a script.
TEST(GraphicsLines, HeadsCutNoClusterAndOnlyLeftToRightLinesHaveThem) {
  const struct {
    std::string line;
    size_t at, cut;
  } cuts[] = {
    { "ab", 1, 1 },
    { "a\xcc\x81\xcc\x80" "b", 1, 5 },                                              // marks
    { "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9x", 4, 11 },                      // joined emoji
    { "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbdx", 4, 8 },                                   // skin tone
    { "\xe2\x9d\xa4\xef\xb8\x8fx", 3, 6 },                                           // variation selector
    { "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaax", 4, 8 },                                   // flag
    { "\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8x", 3, 9 },                               // Hangul jamo
    { "\xc3\xa9x", 1, 2 },                                                           // inside a character
    { "a\xcc\x81", 1, 3 },                                                           // to the end
  };
  for (const auto& c : cuts) EXPECT_EQ(fw::LineHeadCut(c.line, c.at), c.cut) << c.line;

  const size_t none = std::string_view::npos;
  const struct {
    std::string line;
    size_t floor;
  } floors[] = {
    { std::string(5000, 'w'), fw::kLineHeadBytes },
    { std::string(3000, '1') + "x" + std::string(3000, '1'), 3001 },
    { "12 \xce\xb1\xce\xb2", fw::kLineHeadBytes },
    { std::string(3000, 'w') + "\xd7\x90", none },      // Hebrew
    { std::string(3000, 'w') + "\xd8\xa7", none },      // Arabic
    { "w\xe2\x80\xae" + std::string(3000, 'w'), none },  // right-to-left override
    { "w\xe2\x80\x8f" + std::string(3000, 'w'), none },  // right-to-left mark
    { std::string(3000, 'w') + "\nw", none },
    { std::string(3000, 'w') + "\xe2\x80\xa8w", none },  // line separator
    { std::string(3000, 'w') + "\x0cw", none },
  };
  for (const auto& f : floors) EXPECT_EQ(fw::LineHeadFloor(f.line), f.floor) << f.line.substr(0, 8);
}
