/*
 * Draws shapes, pictures and text on small pictures in memory and reads the pixels back. The shape
 * tests draw through a Canvas, whose Graphics writes into the Picture beside it, and compare the
 * inked pixels with a rule worked out by hand. The text tests compare ink bounds and widths, or
 * one rendering with another of the same text. Fonts and shaped lines are counted for the class as
 * a whole, not per surface, so the cache tests flood them and then draw again. Alpha in a Color
 * counts transparency: 0 is opaque, 255 is clear.
 */
#include "platform/draw/Graphics.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/draw/Fonts.h"
#include "platform/draw/GraphicsPath.h"
#include "platform/draw/Picture.h"
#include "platform/draw/RGBSurface.h"

using fw::Color;
using fw::Graphics;
using fw::Picture;

namespace {

// Three different channel values, so swapped colour channels would show in a comparison. The alpha
// is 0, which is opaque.
const Color kInk = Color::RGB(10, 20, 200);

// A clear picture to draw on, with helpers that say which pixels got ink.
struct Canvas {
  // pic is declared before g and so is built first; swapping the two members would ask an unbuilt
  // picture for its Graphics.
  explicit Canvas(int w = 40, int h = 30, bool antiAlias = false) : pic(w, h), g(pic.Graphics()) {
    g->SetAntiAlias(antiAlias);
    g->SetForeColor(kInk);
  }
  // Alpha 255 is fully clear, so a pixel with even a trace of coverage counts as inked. Tests that
  // need full ink compare at() with the colour as well.
  bool inked(int x, int y) { return pic.RGBSurface()->Pixel(x, y).alpha != 255; }
  Color at(int x, int y) { return pic.RGBSurface()->Pixel(x, y); }
  // Every pixel is inked exactly where expect(x, y) holds.
  void expectCoverage(const std::function<bool(int, int)>& expect, const char* what) {
    int wrong = 0;
    for (int y = 0; y < pic.Height(); ++y) {
      for (int x = 0; x < pic.Width(); ++x) {
        // The counter goes up for each mismatch because the comparison comes first in the
        // condition, but just the first five are reported by position; the total follows below.
        if (inked(x, y) != expect(x, y) && ++wrong <= 5) ADD_FAILURE() << what << ": pixel " << x << ", " << y;
      }
    }
    EXPECT_EQ(wrong, 0) << what;
  }
  Picture pic;
  std::shared_ptr<Graphics> g;
};

// Half-open on both axes: a rectangle at 3 with width 10 holds columns 3 to 12.
bool inRect(int x, int y, int rx, int ry, int rw, int rh) { return x >= rx && x < rx + rw && y >= ry && y < ry + rh; }

}  // namespace

// The pen hangs from the line's points instead of centring on them, so a line covers its length
// plus one pen size. From 2 to 20, pen 1 gives 18 + 1 = 19 columns and pen 2 gives 18 + 2 = 20.
TEST(Graphics, LinesCoverThePenWidePixelsFromTheirPoints) {
  // The end points and pen go in; rx, ry, rw, rh is the rectangle of pixels that must be inked,
  // with nothing outside it.
  struct Case { double x1, y1, x2, y2, pen; bool antiAlias; int rx, ry, rw, rh; };
  const Case cases[] = {
      {2, 5, 20, 5, 1, false, 2, 5, 19, 1},   // one row exactly, both end pixels included
      {2, 5, 20, 5, 1, true, 2, 5, 19, 1},    // also with anti-aliasing: whole pixels
      {20, 5, 2, 5, 1, false, 2, 5, 19, 1},   // drawn backwards
      {7, 3, 7, 12, 1, false, 7, 3, 1, 10},   // vertical
      {2, 5, 20, 5, 2, false, 2, 5, 20, 2},   // a 2-pixel pen hangs below and right
      {4, 4, 4, 4, 3, false, 4, 4, 3, 3},     // a point is the pen
  };
  for (const Case& c : cases) {
    Canvas cv;
    cv.g->SetAntiAlias(c.antiAlias);
    cv.g->SetPenSize(c.pen);
    cv.g->DrawLine(c.x1, c.y1, c.x2, c.y2);
    cv.expectCoverage([&](int x, int y) { return inRect(x, y, c.rx, c.ry, c.rw, c.rh); }, "line");
    // Coverage alone would pass a line smeared over half-covered pixels, so the first pixel must
    // also have the exact colour.
    EXPECT_EQ(cv.at(c.rx, c.ry), kInk) << "full ink, not a half-covered pixel";
  }
  // Width and height of the pen act on separate axes: the vertical line is 3 columns wide, and its
  // 4 units of length plus the pen height of 1 make 5 rows.
  Canvas cv;
  cv.g->SetPenWidth(3);
  cv.g->SetPenHeight(1);
  cv.g->DrawLine(5, 2, 5, 6);
  cv.expectCoverage([](int x, int y) { return inRect(x, y, 5, 2, 3, 5); }, "pen 3 x 1");
}

TEST(Graphics, RectanglesCoverTheFrameworksPixels) {
  Canvas fill;
  fill.g->FillRect(3, 4, 10, 6);
  fill.expectCoverage([](int x, int y) { return inRect(x, y, 3, 4, 10, 6); }, "FillRect");
  EXPECT_EQ(fill.at(3, 4), kInk);

  // The frame lies wholly inside its rectangle. With a pen 2 wide and 1 high, the clear middle
  // starts at (3 + 2, 4 + 1) and measures 10 - 2 * 2 = 6 by 6 - 2 * 1 = 4, with or without
  // anti-aliasing.
  for (bool aa : {false, true}) {
    Canvas frame(40, 30, aa);
    frame.g->SetPenWidth(2);
    frame.g->SetPenHeight(1);
    frame.g->DrawRect(3, 4, 10, 6);
    frame.expectCoverage(
        [](int x, int y) { return inRect(x, y, 3, 4, 10, 6) && !inRect(x, y, 5, 5, 6, 4); }, "DrawRect");
  }
  // A pen as wide as half the rectangle fills it.
  Canvas thick;
  // Two sides of 5 take up the full 10, leaving no middle; the inner edge must not turn inside out
  // or leave a gap.
  thick.g->SetPenSize(5);
  thick.g->DrawRect(0, 0, 10, 10);
  thick.expectCoverage([](int x, int y) { return inRect(x, y, 0, 0, 10, 10); }, "thick DrawRect");
}

TEST(Graphics, RoundRectanglesAndOvalsCoverTheirShapes) {
  // Pixel centres inside the shape are inked; those within a hair of the edge may go
  // either way and are not judged.
  auto ellipse = [](double cx, double cy, double rx, double ry) {
    // Distance from the centre in units of the radii: below 1 is inside, 1 is the edge. The 0.5
    // moves from the pixel's corner to its centre.
    return [=](int x, int y) { return std::hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry); };
  };
  auto judge = [](Canvas& cv, const std::function<double(int, int)>& distance, const char* what) {
    int wrong = 0;
    for (int y = 0; y < cv.pic.Height(); ++y) {
      for (int x = 0; x < cv.pic.Width(); ++x) {
        double d = distance(x, y);
        // The margin is relative to the radius: 0.03 is 0.45 pixel at a radius of 15 and 0.3 pixel
        // at 10.
        if (std::abs(d - 1) < 0.03) continue;
        if (cv.inked(x, y) != (d < 1)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << what;
  };
  Canvas oval;
  oval.g->FillOval(4, 3, 30, 20);
  // The centre is 4 + 30 / 2 = 19 and 3 + 20 / 2 = 13, and the radii are half the sides.
  judge(oval, ellipse(19, 13, 15, 10), "FillOval");

  Canvas round;
  round.g->FillRoundRect(2, 2, 30, 20, 12, 8);  // corner radii 6 and 4
  // Clamping finds the nearest centre of a corner ellipse: x between 2 + 6 and 32 - 6, y between 2
  // + 4 and 22 - 4. Pixel (2, 2) has its centre at 2.5, 2.5, which is 5.5 / 6 and 3.5 / 4 away
  // from (8, 6), a distance of about 1.27, so it must stay clear.
  judge(round, [&](int x, int y) {
    double px = x + 0.5, py = y + 0.5;
    // Outside the rectangle any value well above 1 will do; without this test, the straight parts
    // below would reach on past the sides.
    if (px < 2 || px > 32 || py < 2 || py > 22) return 2.0;
    double cx = std::clamp(px, 8.0, 26.0), cy = std::clamp(py, 6.0, 18.0);
    if (cx == px || cy == py) return 0.0;  // in the straight parts
    return std::hypot((px - cx) / 6, (py - cy) / 4);
  }, "FillRoundRect");
  // The middle of each side is inked right up to the last pixel, 2 + 30 - 1 = 31 and 2 + 20 - 1 =
  // 21, while the two opposite corners are cut away.
  EXPECT_TRUE(round.inked(2, 10) && round.inked(31, 10) && round.inked(16, 2) && round.inked(16, 21));
  EXPECT_FALSE(round.inked(2, 2) || round.inked(31, 21));

  // Outlines stay inside their rectangle and leave the middle clear.
  for (bool aa : {false, true}) {
    Canvas ring(40, 30, aa);
    ring.g->SetPenSize(2);
    // Both outlines go on one canvas, since the checks below hold for either: nothing outside the
    // shared rectangle, and the centre clear.
    ring.g->DrawOval(4, 3, 30, 20);
    ring.g->DrawRoundRect(4, 3, 30, 20, 8, 8);
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        if (!inRect(x, y, 4, 3, 30, 20)) {
          EXPECT_FALSE(ring.inked(x, y)) << x << ", " << y;
        }
      }
    }
    EXPECT_FALSE(ring.inked(19, 13));
    EXPECT_TRUE(ring.inked(4, 13) && ring.inked(33, 13) && ring.inked(19, 3) && ring.inked(19, 22));
  }
}

TEST(Graphics, PathsFillEvenOddAndStroke) {
  Canvas cv;
  // Both squares run in the same direction, so a non-zero winding rule would fill the hole;
  // even-odd leaves it clear.
  fw::GraphicsPath path;
  path.MoveTo(2, 2);
  path.LineTo(22, 2);
  path.LineTo(22, 22);
  path.LineTo(2, 22);
  path.Close();
  path.MoveTo(7, 7);
  path.LineTo(17, 7);
  // The control points lie on the curve's own ends, which makes it a straight side, so the
  // expected pixels stay exact while the curve call is exercised.
  path.CurveTo(17, 7, 17, 17, 17, 17);
  path.LineTo(7, 17);
  path.Close();
  cv.g->FillPath(path);
  cv.expectCoverage([](int x, int y) { return inRect(x, y, 2, 2, 20, 20) && !inRect(x, y, 7, 7, 10, 10); },
                    "even-odd");
  Canvas stroke(40, 30, true);
  fw::GraphicsPath line;
  // Half a unit down is the middle of row 10, so a stroke one unit wide covers 10 to 11 exactly.
  // On a whole number it would straddle two rows and anti-aliasing would give each half the ink.
  line.MoveTo(0, 10.5);
  line.LineTo(30, 10.5);
  stroke.g->DrawPath(line);
  EXPECT_EQ(stroke.at(5, 10), kInk) << "a stroke centres on its path";
  EXPECT_FALSE(stroke.inked(5, 9) || stroke.inked(5, 11));
}

TEST(Graphics, ScaledPicturesKeepTheirEdges) {
  // The picture is red on the left and green on the right, so the outermost columns show whether
  // the right source pixels reach the edges.
  Picture src(44, 44);
  auto sg = src.Graphics();
  sg->SetForeColor(Color::RGB(250, 10, 10));
  sg->FillRect(0, 0, 22, 44);
  sg->SetForeColor(Color::RGB(10, 240, 10));
  sg->FillRect(22, 0, 22, 44);
  for (bool aa : {true, false}) {
    Canvas cv(100, 100, aa);
    // Scaled by two, 44 pixels become 88, covering 6 to 93. The outermost rows and columns must be
    // opaque and unmixed, where smoothing could blend them with the clear surroundings.
    cv.g->DrawPicture(src, 6, 6, 88, 88, 0, 0, 44, 44);
    for (int i = 6; i < 94; ++i) {
      EXPECT_EQ(cv.at(6, i), Color::RGB(250, 10, 10)) << "left edge, row " << i;
      EXPECT_EQ(cv.at(93, i), Color::RGB(10, 240, 10)) << "right edge, row " << i;
      // The colours meet at 6 + 44 = 50, so columns 20 and 70 look at one half each.
      EXPECT_EQ(cv.at(i < 50 ? 20 : 70, 6).alpha, 0) << "top edge";
      EXPECT_EQ(cv.at(i < 50 ? 20 : 70, 93).alpha, 0) << "bottom edge";
    }
    cv.expectCoverage([](int x, int y) { return inRect(x, y, 6, 6, 88, 88); }, "scaled picture");
    // The right half alone, scaled: none of the red beside it bleeds in.
    Canvas half(60, 60, aa);
    // Smoothing reads neighbouring pixels, and source column 21, just outside the source
    // rectangle, is red. Destination column 0 would show it first.
    half.g->DrawPicture(src, 0, 0, 44, 44, 22, 0, 22, 44);
    for (int y = 0; y < 44; ++y) EXPECT_EQ(half.at(0, y), Color::RGB(10, 240, 10)) << y;
  }
}

TEST(Graphics, PicturesAtTheirOwnSizeAndFromSourceRectangles) {
  Picture src(5, 4);
  for (int y = 0; y < 4; ++y) {
    // The colour follows from the position, so a shifted, swapped or mirrored copy can't match.
    for (int x = 0; x < 5; ++x) src.RGBSurface()->SetPixel(x, y, Color::RGB(x * 50, y * 60, 7));
  }
  // The one clear pixel, at the far corner, still carries a colour; it lands at (2 + 4, 3 + 3) =
  // (6, 6) and must add nothing there.
  src.RGBSurface()->SetPixel(4, 3, Color::RGB(1, 2, 3, 255));
  Canvas cv(12, 12);
  cv.g->DrawPicture(src, 2, 3);  // the whole picture, the defaults being kWhole
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(cv.at(x + 2, y + 3), src.RGBSurface()->Pixel(x, y)) << x << "," << y;
  }
  EXPECT_FALSE(cv.inked(6, 6)) << "a clear pixel stays clear";
  // Column 2 + 5 = 7 is the first beyond the picture.
  EXPECT_FALSE(cv.inked(7, 3));
  // Pixels written after the picture was last drawn show in the next drawing.
  src.RGBSurface()->SetPixel(1, 0, Color::RGB(0, 0, 255));
  src.RGBSurface()->SetPixel(3, 2, Color::RGB(255, 255, 0));
  cv.g->DrawPicture(src, 2, 3);
  EXPECT_EQ(cv.at(3, 3), Color::RGB(0, 0, 255));
  EXPECT_EQ(cv.at(5, 5), Color::RGB(255, 255, 0));
  // This pixel lies inside the box around the two written ones but was not written itself, so it
  // must keep its colour when the changes are taken over.
  EXPECT_EQ(cv.at(4, 4), src.RGBSurface()->Pixel(2, 1)) << "between the two writes";
  Canvas part(12, 12);
  // With kWhole as the destination size, the picture is drawn at the size of the source rectangle,
  // 2 by 2. Destination (1, 1) therefore shows source (1 + 1, 1 + 1).
  part.g->DrawPicture(src, 0, 0, Graphics::kWhole, Graphics::kWhole, 1, 1, 2, 2);
  part.expectCoverage([](int x, int y) { return inRect(x, y, 0, 0, 2, 2); }, "source rectangle");
  EXPECT_EQ(part.at(1, 1), src.RGBSurface()->Pixel(2, 2));
  // Half transparency of the surface halves what a picture adds.
  Canvas faded(12, 12);
  // 50 percent of 255 is 127.5, so the tolerance of 1 leaves room for rounding either way.
  faded.g->SetTransparency(50);
  faded.g->DrawPicture(src, 0, 0);
  EXPECT_NEAR(faded.at(0, 0).alpha, 128, 1);
}

TEST(Graphics, TransparencyColoursAndClearing) {
  // The percentage of the surface and the alpha of the colour both count transparency: 100 percent
  // leaves a pixel at alpha 255, clear, and a colour with alpha 128 keeps it at 0 percent.
  struct Case { Color colour; double percent; int alpha; };
  for (Case c : {Case{kInk, 0, 0}, Case{kInk, 50, 128}, Case{kInk, 100, 255},
                 Case{Color::RGB(10, 20, 200, 128), 0, 128}, Case{Color::RGB(10, 20, 200, 255), 0, 255}}) {
    Canvas cv;
    cv.g->SetForeColor(c.colour);
    cv.g->SetTransparency(c.percent);
    cv.g->FillRect(0, 0, 4, 4);
    EXPECT_NEAR(cv.at(1, 1).alpha, c.alpha, 1) << c.percent;
  }
  Canvas cv;
  cv.g->FillRect(0, 0, 40, 30);
  cv.g->ClearRectangle(5, 5, 3, 2);
  cv.expectCoverage([](int x, int y) { return !inRect(x, y, 5, 5, 3, 2); }, "ClearRect");
  // A cleared pixel is clear black, even one that was clear with a colour before.
  Canvas kept;
  // Both pixels are clear but have a colour, which is lost if a clear pixel is stored as
  // premultiplied zeros. One lies inside the rectangle to be cleared and one outside.
  kept.pic.RGBSurface()->SetPixel(1, 1, Color::RGB(90, 80, 70, 255));
  kept.pic.RGBSurface()->SetPixel(5, 1, Color::RGB(90, 80, 70, 255));
  kept.g->Translate(0.5, 0);
  // The shift and the start cancel out, 0.5 - 0.5 = 0, so the cleared area is pixels 0 to 2
  // exactly although neither number is whole.
  kept.g->ClearRect(-0.5, 0, 3, 3);
  kept.g->FillRect(20, 20, 1, 1);
  EXPECT_EQ(kept.at(1, 1), Color::RGB(0, 0, 0, 255));
  EXPECT_EQ(kept.at(5, 1), Color::RGB(90, 80, 70, 255)) << "outside the cleared rectangle";
}

TEST(Graphics, StateTransformsAndClips) {
  Canvas cv;
  cv.g->SaveState();
  cv.g->Translate(20, 10);
  // After the turn, local x runs down and local y runs left. The 8 by 1 rectangle therefore covers
  // rows 10 to 17 of column 19, to the left of the origin at x = 20.
  cv.g->Rotate(M_PI / 2);  // clockwise: the x axis now points down
  cv.g->SetPenSize(4);
  cv.g->SetForeColor(Color::RGB(1, 1, 1));
  cv.g->FillRect(0, 0, 8, 1);
  cv.g->RestoreState();
  cv.expectCoverage([](int x, int y) { return inRect(x, y, 19, 10, 1, 8); }, "rotated");
  // The pen and colour set after SaveState must be gone along with the transform.
  EXPECT_EQ(cv.g->PenWidth(), 1);
  EXPECT_EQ(cv.g->ForeColor(), kInk);
  cv.g->RestoreState();  // one too many: nothing happens

  Canvas clip;
  // The clip is the union of the rectangles: the gap between them, columns 6 to 9, stays clear.
  clip.g->ClipToRects({{2, 2, 4, 4}, {10, 2, 3, 3}});
  clip.g->FillRect(0, 0, 40, 30);
  clip.expectCoverage([](int x, int y) { return inRect(x, y, 2, 2, 4, 4) || inRect(x, y, 10, 2, 3, 3); }, "clip");

  Canvas free;
  free.g->Translate(1, 2);
  // The rectangle is taken in the translated coordinates, so the sub-surface starts at (4 + 1, 4 +
  // 2) = (5, 6). The fill is far larger than the 3 by 2 area, so the clip alone decides what is
  // inked.
  free.g->Clip(4, 4, 3, 2)->FillRect(-50, -50, 100, 100);
  free.expectCoverage([](int x, int y) { return inRect(x, y, 5, 6, 3, 2); }, "sub-surface of an unclipped surface");

  Canvas sub;
  sub.g->ClipToRect(0, 0, 20, 30);
  sub.g->SetPenSize(2);
  // The child spans columns 15 to 24, but the parent's clip ends at 20, so 5 of its 10 columns can
  // be drawn. Its Width still reports the 10 asked for.
  auto child = sub.g->Clip(15, 5, 10, 6);
  EXPECT_EQ(child->Width(), 10);
  EXPECT_EQ(child->PenWidth(), 2) << "a sub-surface starts with its parent's state";
  child->FillRect(-5, -5, 100, 100);
  child->SetForeColor(Color::RGB(255, 0, 0));
  child->FillRect(0, 0, 1, 1);
  sub.expectCoverage([](int x, int y) { return inRect(x, y, 15, 5, 5, 6); }, "sub-surface inside the parent clip");
  EXPECT_EQ(sub.at(15, 5), Color::RGB(255, 0, 0)) << "its origin is the rectangle's corner";
  // Origins add up: 15 + 1 and 5 + 1 put the grandchild at (16, 6). It is 2 wide, so column 18
  // keeps the ink laid down by the child.
  auto grandchild = child->Clip(1, 1, 2, 2);
  grandchild->SetForeColor(Color::RGB(0, 255, 0));
  grandchild->FillRect(0, 0, 50, 50);
  EXPECT_EQ(sub.at(16, 6), Color::RGB(0, 255, 0));
  EXPECT_EQ(sub.at(18, 6), kInk);
}

TEST(Graphics, TextMetricsAreStableAndAdditive) {
  Canvas cv(200, 60, true);
  Graphics& g = *cv.g;
  g.SetTextFont("System");
  g.SetTextSize(0);
  double ascent = g.TextAscent();
  EXPECT_GT(ascent, 0);
  EXPECT_GT(g.TextHeight(), ascent);
  EXPECT_EQ(g.TextAscent(), ascent);
  g.SetTextSize(fw::Fonts::DefaultTextSize());
  EXPECT_EQ(g.TextAscent(), ascent) << "size 0 is the default size";
  g.SetTextSize(24);
  EXPECT_GT(g.TextAscent(), ascent * 1.5);
  g.SetTextSize(12);

  const std::string word = "Hamburgevons";
  double sum = 0;
  // Letters are measured one at a time to get a sum without kerning; the whole word may differ
  // from it by at most 1.2.
  for (char c : word) sum += g.TextWidth(std::string(1, c));
  double whole = g.TextWidth(word);
  EXPECT_GT(whole, 0);
  EXPECT_NEAR(whole, sum, 0.1 * 12) << "within the font's kerning";
  EXPECT_EQ(g.TextWidth(word), whole) << "a cached width is the same";
  EXPECT_EQ(g.TextWidth(""), 0);
  // 0xFF and 0xFE never occur in valid UTF-8. They must neither be dropped nor cut the text short.
  EXPECT_GT(g.TextWidth("ab\xff\xfe"), g.TextWidth("ab")) << "bad bytes measure as replacement marks";
  g.SetBold(true);
  EXPECT_GT(g.TextWidth(word), whole);
  g.SetBold(false);
  Canvas other(10, 10, false);
  // Just the size is set on this surface, so the equal width also shows that its starting font
  // measures like "System".
  other.g->SetTextSize(12);
  EXPECT_EQ(other.g->TextWidth(word), whole) << "anti-aliasing does not change widths";
}

TEST(Graphics, TextIsDrawnAtItsBaselineWrappedOrCut) {
  auto inkedBox = [](Canvas& cv, int& left, int& top, int& right, int& bottom) {
    // The box starts inside out, so the first inked pixel sets all four sides. A blank canvas
    // leaves right and bottom at -1.
    left = top = 1 << 20, right = bottom = -1;
    for (int y = 0; y < cv.pic.Height(); ++y) {
      for (int x = 0; x < cv.pic.Width(); ++x) {
        if (!cv.inked(x, y)) continue;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  };
  int l, t, r, b;
  Canvas one(300, 80, true);
  one.g->SetTextSize(20);
  // The y given to DrawString is the baseline, so capitals end at row 39 or above.
  one.g->DrawString("EEEE", 10, 40);
  inkedBox(one, l, t, r, b);
  EXPECT_GE(l, 10);
  EXPECT_LE(r, 10 + one.g->TextWidth("EEEE") + 1);
  EXPECT_LT(b, 40) << "capitals sit on the baseline";
  EXPECT_GE(t, 40 - one.g->TextAscent());

  const std::string text = "word word word word word word";
  Canvas wrapped(300, 120, true);
  wrapped.g->SetTextSize(14);
  wrapped.g->DrawString(text, 5, 20, 90);
  inkedBox(wrapped, l, t, r, b);
  EXPECT_LE(r, 5 + 90);
  EXPECT_GT(b, 20 + wrapped.g->TextHeight()) << "more than one line";

  Canvas cut(300, 120, true);
  cut.g->SetTextSize(14);
  cut.g->DrawString(text, 5, 20, 90, true);
  inkedBox(cut, l, t, r, b);
  EXPECT_LE(r, 5 + 90);
  EXPECT_LT(b, 20 + cut.g->TextHeight()) << "one line, cut with an ellipsis";
  // The cut line must still use most of its 90 units, not stop after a word or two.
  EXPECT_GT(r, 5 + 60);

  int plainBottom = 0;
  // The order matters: the underlined run comes last, so after the loop b belongs to it, while
  // plainBottom keeps the bottom row of the plain one.
  for (bool underline : {false, true}) {
    Canvas cv(100, 40, true);
    cv.g->SetTextSize(14);
    cv.g->SetUnderline(underline);
    cv.g->DrawString("E", 5, 20);
    inkedBox(cv, l, t, r, b);
    if (!underline) plainBottom = b;
  }
  EXPECT_LT(plainBottom, 20);
  EXPECT_GE(b, 20) << "the underline hangs below the baseline";
}

// Lines stay shaped between pictures: a line drawn again comes out pixel for pixel the
// same whatever was drawn in between, and each drawing state gets its own rendering.
TEST(Graphics, TextDrawnAgainMatchesItselfInEachState) {
  // The first entry is the reference and each of the others changes one thing, so a difference can
  // be put down to that setting.
  struct State {
    const char* name;
    bool antiAlias;
    double size;
    bool bold;
    double turn;
  } states[] = {
      { "smooth", true, 14, false, 0 },
      { "sharp", false, 14, false, 0 },
      { "larger", true, 20, false, 0 },
      { "bold", true, 14, true, 0 },
      { "turned", true, 14, false, 0.4 },
  };
  const std::string line = "Shaped once, drawn twice";
  auto draw = [&](const State& s, const std::string& text) {
    auto pic = std::make_unique<Picture>(260, 90);
    auto g = pic->Graphics();
    g->SetForeColor(kInk);
    g->SetAntiAlias(s.antiAlias);
    g->SetTextSize(s.size);
    g->SetBold(s.bold);
    if (s.turn != 0) {
      // Turning by 0.4 radians about the corner would move the start of the text to x = 4.1 -
      // 11.8, off the left edge. The shift by 20 brings it back to about 12.4.
      g->Translate(20, 0);
      g->Rotate(s.turn);
    }
    // The fractional position makes placement between whole pixels part of what has to repeat.
    g->DrawString(text, 4.5, 30.25);
    return pic;
  };
  auto pixels = [](Picture& p) {
    const uint32_t* px = p.Pixels();
    // The pixels are copied because the picture from draw() is a temporary, gone at the end of the
    // calling statement. Rows follow each other without padding, so width times height covers the
    // picture.
    return std::vector<uint32_t>(px, px + p.Width() * p.Height());
  };
  std::vector<std::vector<uint32_t>> first;
  for (const auto& s : states) first.push_back(pixels(*draw(s, line)));
  for (size_t i = 0; i < std::size(states); ++i) {
    SCOPED_TRACE(states[i].name);
    // Each pair must differ; otherwise a rendering kept for one state and wrongly reused for
    // another would pass the repeat check below.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(first[i], first[j]) << "differs from " << states[j].name;
  }
  // Again in the opposite order, after many other lines have been drawn.
  for (int i = 0; i < 1100; ++i) draw(states[size_t(i) % std::size(states)], "other line " + std::to_string(i));
  // Testing before the decrement visits 4 down to 0 and stops without the unsigned index wrapping
  // round.
  for (size_t i = std::size(states); i-- > 0;) {
    SCOPED_TRACE(states[i].name);
    EXPECT_EQ(pixels(*draw(states[i], line)), first[i]);
  }
  // Sharp text stays sharp: ink is all or nothing.
  auto partial = [](const std::vector<uint32_t>& px) {
    // The top byte of a pixel word is its opacity; counting leaves out both ends, wholly clear and
    // wholly opaque.
    return std::count_if(px.begin(), px.end(), [](uint32_t p) { return p >> 24 != 0 && p >> 24 != 255; });
  };
  EXPECT_EQ(partial(first[1]), 0);
  EXPECT_GT(partial(first[0]), 0) << "smooth text has edges";
}

// Names from outside are endless: past the cache's bound the least recently asked fonts go,
// and text in a dropped font (on a new surface, or on one that still holds it) draws as it
// did, never with the lines of a font made after it.
TEST(Graphics, FontsPastTheCacheGoAndTheirTextStillDrawsRight) {
  struct Face {
    const char* font;
    double size;
    bool bold;
  } faces[] = { { "Sans", 10, false }, { "Serif", 14, true }, { "Monospace", 22, false }, { "System", 0, false } };
  auto setUp = [](Graphics& g, const Face& f) {
    g.SetForeColor(kInk);
    g.SetTextFont(f.font);
    g.SetTextSize(f.size);
    g.SetBold(f.bold);
  };
  auto pixelsOf = [](Picture& p) {
    const uint32_t* px = p.Pixels();
    return std::vector<uint32_t>(px, px + p.Width() * p.Height());
  };
  // A fresh surface each time has to ask for its font again, unlike heldGraphics below, which goes
  // on with the one it has.
  auto draw = [&](const Face& f) {
    Picture pic(200, 40);
    auto g = pic.Graphics();
    setUp(*g, f);
    g->DrawString("Dropped Hg", 3, 28);
    return pixelsOf(pic);
  };
  std::vector<std::vector<uint32_t>> first;
  for (const auto& f : faces) first.push_back(draw(f));
  // Its lower half is drawn after the flood, the same text 40 rows down.
  Picture held(200, 80);
  // This surface stays alive through the flood, so its font may be dropped from the cache while
  // still in use.
  auto heldGraphics = held.Graphics();
  setUp(*heldGraphics, faces[1]);
  heldGraphics->DrawString("Dropped Hg", 3, 28);
  auto half = [&](int from) {
    auto px = pixelsOf(held);
    // A half is 40 rows of 200 pixels, the same size as the pictures from draw(), so the two can
    // be compared directly.
    return std::vector<uint32_t>(px.begin() + from * 200, px.begin() + (from + 40) * 200);
  };
  // The upper half must match now, or the comparison of the lower half after the flood would prove
  // nothing.
  ASSERT_EQ(half(0), first[1]);

  // Three times the bound in different names, so the fonts used before are pushed out unless
  // something asks for them again.
  for (size_t i = 0; i < 3 * Graphics::kMaxFonts; ++i) {
    Picture pic(60, 20);
    auto g = pic.Graphics();
    g->SetTextFont("Room font " + std::to_string(i));
    g->SetTextSize(double(8 + i % 40));
    EXPECT_GT(g->TextWidth("Dropped Hg"), 0);
    g->DrawString("Dropped Hg", 1, 15);
    ASSERT_LE(Graphics::CachedFonts(), Graphics::kMaxFonts) << "after " << i + 1 << " new fonts";
  }
  for (size_t i = 0; i < std::size(faces); ++i) {
    SCOPED_TRACE(faces[i].font);
    EXPECT_EQ(draw(faces[i]), first[i]);
  }
  // The baseline is 28 + 40 = 68, the same place within the lower half as in the upper one.
  heldGraphics->DrawString("Dropped Hg", 3, 68);
  EXPECT_EQ(half(40), first[1]) << "the surface holding a dropped font";
}

// Texts from outside are endless and of any length: the lines kept shaped for drawing are
// bounded by their bytes, a line too long to keep draws as a kept one does, and the lines
// can be let go at once.
TEST(Graphics, ShapedLinesKeptAreBoundedByTheirBytes) {
  // 8 MiB, or 8388608 bytes.
  constexpr size_t kBound = size_t(8) << 20;
  Picture pic(200, 24);  // one line of text: the rest falls below it
  auto g = pic.Graphics();
  g->SetForeColor(kInk);
  auto pixels = [&] {
    const uint32_t* px = pic.Pixels();
    return std::vector<uint32_t>(px, px + pic.Width() * pic.Height());
  };
  // The count belongs to the class, not to this surface, so lines left by earlier drawing must go
  // before the count can start from zero.
  Graphics::ForgetShapedLines();
  EXPECT_EQ(Graphics::ShapedLineBytes(), 0u);
  // Three ways to fill about 1000 bytes: one unbroken word, some 330 short lines, or nearly 1000
  // empty ones. What a text costs once shaped can differ widely from its length.
  struct Shape {
    const char* what;
    std::string unit;
  } shapes[] = { { "one word", "w" }, { "short lines", "ab\n" }, { "newlines", "\n" } };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.what);
    for (size_t i = 0; i < 300; ++i) {
      // The number makes each text new, so none is answered from the lines already kept.
      std::string text = "Hg " + std::to_string(i) + " ";
      while (text.size() < 1000) text += s.unit;
      g->DrawString(text, 2, 20);
      ASSERT_GT(Graphics::ShapedLineBytes(), 0u) << "a short text is kept";
      ASSERT_LE(Graphics::ShapedLineBytes(), kBound) << "after " << i + 1 << " texts";
    }
  }
  // A long text: not kept, drawn as a kept text of the same first line.
  const std::string head = "Hg\nthe second line";
  // Without clearing, the ink of the earlier texts would be part of both snapshots.
  g->ClearRect(0, 0, 200, 24);
  g->DrawString(head, 2, 20);
  const auto kept = pixels();
  // Taken after the short text is kept. The long text of at least 64 KiB must leave this count as
  // it is, neither being added nor pushing others out.
  const size_t held = Graphics::ShapedLineBytes();
  g->ClearRect(0, 0, 200, 24);
  std::string longText = head;
  while (longText.size() < (64 << 10)) longText += "\nmore lines";
  g->DrawString(longText, 2, 20);
  EXPECT_EQ(Graphics::ShapedLineBytes(), held) << "a long text is kept";
  EXPECT_EQ(pixels(), kept);
  Graphics::ForgetShapedLines();
  EXPECT_EQ(Graphics::ShapedLineBytes(), 0u);
}

// Needs DejaVu Sans on the machine. An installed family is matched without regard to case and
// comes back as the caller spelled it; a name that is not found falls back to "Sans". Courier New
// maps to "Monospace", which can be checked just where the real font is absent.
TEST(Graphics, FontsMapTheProgramsNames) {
  auto families = fw::Fonts::FontFamilies();
  EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
  EXPECT_EQ(fw::Fonts::Resolve("DejaVu Sans"), "DejaVu Sans");
  EXPECT_EQ(fw::Fonts::Resolve("dejavu sans"), "dejavu sans");
  EXPECT_EQ(fw::Fonts::Resolve("System"), "Sans");
  EXPECT_EQ(fw::Fonts::Resolve("No Such Face At All"), "Sans");
  if (std::find(families.begin(), families.end(), "Courier New") == families.end()) {
    EXPECT_EQ(fw::Fonts::Resolve("Courier New"), "Monospace");
  }
}

TEST(Graphics, DrawsOnANativeContext) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
  cairo_t* cr = cairo_create(surface);
  {
    // The inner block ends the Graphics before the context it draws on is destroyed.
    auto g = Graphics::ForNativeContext(cr, 10, 10);
    EXPECT_EQ(g->Height(), 10);
    EXPECT_EQ(g->NativeContext(), cr);
    g->SetForeColor(Color::RGB(255, 0, 0));
    g->FillRect(1, 1, 2, 2);
    Picture pic(2, 2);
    pic.RGBSurface()->SetPixel(0, 0, Color::RGB(0, 0, 255));
    g->DrawPicture(pic, 5, 5);
  }
  cairo_destroy(cr);
  // Cairo asks for a flush before the pixel memory is read directly, since drawing may still be
  // pending.
  cairo_surface_flush(surface);
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
  // The stride is in bytes and a pixel is 4 bytes, so the division gives the step between rows in
  // pixels.
  int stride = cairo_image_surface_get_stride(surface) / 4;
  EXPECT_EQ(px[1 * stride + 1], 0xFFFF0000u);
  EXPECT_EQ(px[0], 0u);
  EXPECT_EQ(px[5 * stride + 5], 0xFF0000FFu);
  // This is pixel (1, 1) of the picture, never written: a new picture starts clear, and drawing it
  // adds nothing here.
  EXPECT_EQ(px[6 * stride + 6], 0u);
  cairo_surface_destroy(surface);
  EXPECT_THROW(Graphics::ForNativeContext(nullptr, 1, 1), fw::NilObjectException);

  // Cairo drawing on a picture's own context reaches its pixels.
  Picture pic(4, 4);
  pic.RGBSurface()->SetPixel(3, 3, Color::RGB(7, 8, 9, 255));
  auto* own = static_cast<cairo_t*>(pic.Graphics()->NativeContext());
  cairo_set_source_rgb(own, 0, 1, 0);
  cairo_rectangle(own, 0, 0, 2, 2);
  cairo_fill(own);
  EXPECT_EQ(pic.RGBSurface()->Pixel(1, 1), Color::RGB(0, 255, 0));
  // Drawing elsewhere must not cost a clear pixel the colour it carries.
  EXPECT_EQ(pic.RGBSurface()->Pixel(3, 3), Color::RGB(7, 8, 9, 255));
}
