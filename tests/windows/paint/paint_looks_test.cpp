// The paint palette as it shows on the display, under a theme with a dark accent and one
// with a light accent: every part is read back from the window's own pixels, and hover
// looks come from real pointer motion over the window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/Pref.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/MenuItem.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/Theme.h"
#include "windows/paint/paint.h"

namespace kc_test {
namespace {

using Image = XObserver::Image;
using paintpal::Rect;

uint32_t rgb(fw::Color c) { return uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | uint32_t(c.blue); }
uint32_t slot(const char* name) { return rgb(Theme::GetColor(name)); }
uint32_t contrastOnAccent() { return rgb(Theme::ContrastOn(Theme::GetColor("accent"))); }
bool near(uint32_t a, uint32_t b, int tol = 6) {
  for (int shift : {0, 8, 16})
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tol) return false;
  return true;
}
// a over b at the given share of a.
uint32_t blend(uint32_t a, uint32_t b, double share) {
  uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const double v = (a >> shift & 0xFF) * share + (b >> shift & 0xFF) * (1 - share);
    out |= uint32_t(std::lround(v)) << shift;
  }
  return out;
}
// Pixels of the rectangle close to the colour.
int count(const Image& img, const Rect& r, uint32_t colour, int tol = 6) {
  int n = 0;
  for (int64_t y = r.top; y < r.top + r.height; ++y)
    for (int64_t x = r.left; x < r.left + r.width; ++x)
      if (x >= 0 && y >= 0 && x < img.width && y < img.height) n += near(img.At(int(x), int(y)), colour, tol);
  return n;
}
// The columns of the rectangle holding ink, a pixel unlike the background: first and last,
// -1 when none.
std::pair<int64_t, int64_t> inkColumns(const Image& img, const Rect& r, uint32_t background, int tol = 40) {
  int64_t first = -1, last = -1;
  for (int64_t x = r.left; x < r.left + r.width; ++x)
    if (count(img, {x, r.top, 1, r.height}, background, tol) < r.height) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

class PaintLooksTest : public MainWindowTest, public testing::WithParamInterface<const char*> {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    savedTheme = Theme::Current();
    Theme::SetTheme(GetParam());
    ASSERT_EQ(Theme::Current(), GetParam());
    Pref::paintcolor = fw::Color::RGB(200, 30, 40);
    Pref::fillpaintcolor = fw::Color::RGB(20, 160, 60);
    Pref::paintsize = 10;
    p = paint::Instance();
    ASSERT_TRUE(RunLoopUntil([&] { return p->OnScreen(); }, 10000));
    ASSERT_TRUE(x.Ok());
    ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "Draw")).has_value(); }, 10000));
    settle();
  }
  // The pointer's places are the window's: wait until the display has it where it stays.
  void settle() {
    ASSERT_TRUE(RunLoopUntil([&] {
      int sx = 0, sy = 0, sw = 0, sh = 0;
      return x.ScreenRect(*id, sx, sy, sw, sh) && sx == p->Left() && sy == p->Top() && sh == p->Height();
    }, 10000));
    pointer.MoveTo(*id, 2, 270);  // on the canvas, over no element
  }
  void TearDown() override {
    fw::MenuItem::PopUpTestHook = nullptr;
    if (p && !p->IsClosed()) p->Close();
    p.reset();
    Theme::SetTheme(savedTheme);
    MainWindowTest::TearDown();
  }
  Rect elem(int64_t e) {
    const auto r = paintpal::ElemRect(e, p->pnl->Width(), paintpal::OptionHeight(p->TextToolOn(), p->StampToolOn()));
    EXPECT_TRUE(r) << e;
    return r.value_or(Rect {});
  }
  // The window's pixels once the condition holds on them (the last grab either way).
  bool shows(const std::function<bool(const Image&)>& cond) {
    p->pnl->Invalidate(false);
    return RunLoopUntil([&] {
      auto g = x.Grab(*id);
      if (!g || g->width < p->pnl->Width()) return false;
      img = std::move(*g);
      return cond(img);
    }, 10000);
  }
  void hover(int64_t e) {
    const Rect r = elem(e);
    pointer.MoveTo(*id, int(r.left + r.width / 2), int(r.top + r.height / 2));
  }
  void click(int64_t e) {
    const Rect r = elem(e);
    ASSERT_TRUE(pointer.Click(*id, int(r.left + r.width / 2), int(r.top + r.height / 2)));
  }
  std::string dump() {
    img.WritePPM(testing::TempDir() + "/paint-looks.ppm");
    return " (the window is in " + testing::TempDir() + "paint-looks.ppm)";
  }

  std::string savedTheme;
  std::shared_ptr<paint> p;
  XObserver x;
  XPointer pointer;
  std::optional<XObserver::WindowId> id;
  Image img;
};

// Cards, the lit pen button, the divider and the pen rows at rest.
TEST_P(PaintLooksTest, CardsToolRowAndPenRows) {
  ASSERT_TRUE(shows([&](const Image& i) { return near(i.At(15, 35), slot("bg_panel"), 2); })) << dump();
  EXPECT_TRUE(near(img.At(3, 35), slot("bg_window"), 2)) << "outside the cards";
  EXPECT_TRUE(near(img.At(3, 65), slot("bg_window"), 2)) << "between the tool and colour cards";
  // Each card's left edge is the border, at x 8.
  for (int64_t y : {35, 120, 225})
    EXPECT_GE(count(img, {7, y, 3, 1}, slot("border"), 12), 1) << "card outline at y " << y;
  EXPECT_TRUE(near(img.At(15, 120), slot("bg_panel"), 2));
  EXPECT_TRUE(near(img.At(15, 225), slot("bg_panel"), 2)) << "bottom card from 178";

  // The pen button is lit: the accent behind an icon in the accent's contrast colour; the
  // other tool buttons have no background of their own.
  const Rect pen = elem(paintpal::kPen);
  EXPECT_TRUE(near(img.At(int(pen.left + 3), int(pen.top + 4)), slot("accent"), 2));
  EXPECT_GE(count(img, pen, contrastOnAccent(), 8), 10) << "the pen icon";
  for (int64_t e : {paintpal::kFill, paintpal::kStamp, paintpal::kText, paintpal::kPicker, paintpal::kUndo,
                    paintpal::kClear}) {
    const Rect r = elem(e);
    EXPECT_TRUE(near(img.At(int(r.left + 3), int(r.top + 4)), slot("bg_panel"), 2)) << e;
    EXPECT_GE(count(img, r, slot("text_primary"), 8), 6) << "icon of " << e;
  }
  // The divider midway between the picker and undo: x 220, from 24 to 44.
  EXPECT_EQ(count(img, {220, 24, 1, 20}, slot("border"), 3), 20);
  EXPECT_TRUE(near(img.At(220, 21), slot("bg_panel"), 2));
  EXPECT_TRUE(near(img.At(220, 47), slot("bg_panel"), 2));

  // The pen size dot in the pen colour, ringed in the secondary text colour one pixel out.
  EXPECT_TRUE(near(img.At(106, 120), rgb(Pref::paintcolor), 3));
  EXPECT_GE(count(img, {100, 113, 13, 2}, slot("text_secondary"), 40), 3) << "ring above the dot";
  EXPECT_EQ(count(img, {100, 100, 13, 10}, rgb(Pref::paintcolor), 40), 0) << "a 10 px dot";

  // Opaque swatches show their colours; the knobs of full opacities sit at the right end,
  // each with a centre dot of the card's colour.
  EXPECT_TRUE(near(img.At(100, 86), rgb(Pref::paintcolor), 3));
  EXPECT_TRUE(near(img.At(100, 146), rgb(Pref::fillpaintcolor), 3));
  const Rect opacity = elem(paintpal::kPenOpacity);
  const int kx = int(opacity.left + opacity.width - 7), cy = int(opacity.top + 12);
  EXPECT_TRUE(near(img.At(kx, cy), slot("bg_panel"), 3)) << "centre dot" << dump();
  EXPECT_TRUE(near(img.At(kx + 4, cy), slot("accent"), 3)) << "knob";
  EXPECT_TRUE(near(img.At(int(opacity.left + 40), cy), slot("accent"), 3)) << "filled part";
  // The value texts end 22 pixels before the right edge.
  int64_t lastInk = -1;
  for (int64_t x0 = 278; x0 < 318; ++x0)
    for (int64_t y0 = opacity.top + 4; y0 < opacity.top + 20; ++y0)
      if (!near(img.At(int(x0), int(y0)), slot("bg_panel"), 40)) lastInk = x0;
  EXPECT_GE(lastInk, 304);
  EXPECT_LE(lastInk, 308);
}

// Swatches let a translucent colour show the checkerboard; the thickness dot and the
// sliders follow their settings.
TEST_P(PaintLooksTest, ATranslucentSwatchShowsItsCheckerboard) {
  Pref::penAlpha = 1;
  Pref::paintcolor = fw::Color::RGB(0, 0, 0);
  const Rect sw = elem(paintpal::kPenSwatch);
  ASSERT_TRUE(shows([&](const Image& i) { return near(i.At(int(sw.left + 5), int(sw.top + 5)), 0xBBBBBB, 3); }))
      << dump();
  EXPECT_TRUE(near(img.At(int(sw.left + 15), int(sw.top + 5)), 0xFFFFFF, 3)) << "top right white";
  EXPECT_TRUE(near(img.At(int(sw.left + 15), int(sw.top + 15)), 0xBBBBBB, 3)) << "bottom right grey";
  EXPECT_TRUE(near(img.At(int(sw.left + 5), int(sw.top + 15)), 0xFFFFFF, 3)) << "bottom left white";
  // At opacity 1 the filled part of the track is 4 pixels long and the knob is at the left end.
  const Rect opacity = elem(paintpal::kPenOpacity);
  const int cy = int(opacity.top + 12);
  EXPECT_TRUE(near(img.At(int(opacity.left + 7), cy), slot("bg_panel"), 60) ||
              near(img.At(int(opacity.left + 7), cy), slot("accent"), 60));
  EXPECT_TRUE(near(img.At(int(opacity.left + 40), cy), slot("border"), 3)) << "empty track";

  // Thickness 32: a 20 px dot.
  Pref::paintsize = 32;
  Pref::penAlpha = 255;
  Pref::paintcolor = fw::Color::RGB(200, 30, 40);
  ASSERT_TRUE(shows([&](const Image& i) { return near(i.At(106, 112), rgb(Pref::paintcolor), 3); })) << dump();
  EXPECT_FALSE(near(img.At(106, 108), rgb(Pref::paintcolor), 40)) << "no larger than 20";
}

// Hovers, by pointer motion: a tool button's face, the erase-all bin in the error colour,
// a slider's knob, a value box, a swatch's outline and an unselected segment's label.
TEST_P(PaintLooksTest, HoverLooksFollowThePointer) {
  const Rect clear = elem(paintpal::kClear), undo = elem(paintpal::kUndo);
  hover(paintpal::kClear);
  ASSERT_TRUE(shows([&](const Image& i) { return count(i, clear, slot("error"), 8) >= 10; })) << dump();
  EXPECT_TRUE(near(img.At(int(clear.left + 3), int(clear.top + 5)), slot("bg_input"), 2)) << "hover face";
  EXPECT_GE(count(img, {clear.left, clear.top + 10, 1, 12}, slot("border"), 12), 6) << "hover outline";
  EXPECT_EQ(count(img, clear, slot("text_primary"), 8), 0) << "the bin is all in the error colour";

  hover(paintpal::kUndo);
  ASSERT_TRUE(shows([&](const Image& i) { return count(i, {undo.left, undo.top + 10, 1, 12}, slot("border"), 12) >= 6; }))
      << dump();
  EXPECT_TRUE(near(img.At(int(undo.left + 3), int(undo.top + 5)), slot("bg_input"), 2)) << "hover face";
  EXPECT_EQ(count(img, undo, slot("error"), 8), 0) << "the undo arrow keeps its colour";
  EXPECT_GE(count(img, undo, slot("text_primary"), 8), 10);
  EXPECT_EQ(count(img, clear, slot("error"), 8), 0) << "the bin is back to plain";

  // The knob grows from radius 6 to 7: the pixel 6.5 above its centre turns to the accent.
  const Rect opacity = elem(paintpal::kPenOpacity);
  const int kx = int(opacity.left + opacity.width - 7), cy = int(opacity.top + 12);
  ASSERT_TRUE(shows([&](const Image& i) { return near(i.At(kx, cy - 7), slot("bg_panel"), 30); })) << "radius 6 at rest";
  pointer.MoveTo(*id, kx - 20, cy);
  ASSERT_TRUE(shows([&](const Image& i) { return near(i.At(kx, cy - 7), slot("accent"), 90); })) << dump();
  EXPECT_TRUE(near(img.At(kx, cy), slot("bg_panel"), 3)) << "the centre dot stays";

  // The value box shows its input face with an accent outline only while hovered.
  const Rect box = elem(paintpal::kPenOpacity + paintpal::kValueBox);
  EXPECT_EQ(count(img, {box.left + 8, box.top + 1, 20, 1}, slot("accent"), 30), 0) << "no box at rest";
  hover(paintpal::kPenOpacity + paintpal::kValueBox);
  ASSERT_TRUE(shows([&](const Image& i) { return count(i, {box.left + 8, box.top + 1, 20, 1}, slot("accent"), 30) >= 15; }))
      << dump();
  EXPECT_TRUE(near(img.At(int(box.left + 3), int(box.top + 12)), slot("bg_input"), 2)) << "the box's face";
  EXPECT_TRUE(near(img.At(kx, cy - 7), slot("bg_panel"), 30)) << "the knob is back to radius 6";

  // While dragged the knob stays large, also with the pointer off the slider.
  const Rect thick = elem(paintpal::kThickness);
  const int tx = int(thick.left + 7), ty = int(thick.top + 12);
  pointer.MoveTo(*id, tx + 30, ty);
  pointer.Press(1);
  pointer.MoveTo(*id, 40, 250);
  ASSERT_TRUE(RunLoopUntil([&] { return Pref::paintsize == 1; }, 10000)) << "the drag reached the left end";
  ASSERT_TRUE(shows([&](const Image& i) { return near(i.At(tx, ty - 7), slot("accent"), 90); })) << dump();
  pointer.Release(1);
  pointer.MoveTo(*id, 42, 252);  // the hover follows the next motion
  ASSERT_TRUE(shows([&](const Image& i) { return near(i.At(tx, ty - 7), slot("bg_panel"), 30); })) << dump();

  // The pen swatch: a two-pixel accent outline.
  const Rect sw = elem(paintpal::kPenSwatch);
  EXPECT_EQ(count(img, {sw.left, sw.top + 6, 1, 8}, slot("accent"), 30), 0);
  hover(paintpal::kPenSwatch);
  ASSERT_TRUE(shows([&](const Image& i) { return count(i, {sw.left, sw.top + 6, 2, 8}, slot("accent"), 30) >= 12; }))
      << dump();

  // "Under props" is selected (over the props is off by default): the other label is
  // drawn in the accent while hovered, with no fill.
  const Rect over = elem(paintpal::kOverProps);
  const Rect label {over.left + 8, over.top + 6, over.width - 16, over.height - 12};
  ASSERT_TRUE(shows([&](const Image& i) { return count(i, label, slot("text_primary"), 30) > 10; })) << dump();
  hover(paintpal::kOverProps);
  ASSERT_TRUE(shows([&](const Image& i) {
    return count(i, label, slot("accent"), 30) > 10 && count(i, label, slot("text_primary"), 30) == 0;
  })) << dump();
  EXPECT_TRUE(near(img.At(int(over.left + 6), int(over.top + 4)), slot("bg_input"), 2)) << "no fill";
}

// The layer choice: one pill, the selected half filled with the accent and labelled in bold
// in the accent's contrast colour; a click moves the selection.
TEST_P(PaintLooksTest, TheLayerChoiceIsOnePillWithABoldSelection) {
  const Rect over = elem(paintpal::kOverProps), under = elem(paintpal::kUnderProps);
  const Rect underLabel {under.left + 6, under.top + 5, under.width - 12, under.height - 10};
  ASSERT_TRUE(shows([&](const Image& i) { return near(i.At(int(under.left + 5), int(under.top + 5)), slot("accent"), 2); }))
      << dump();
  EXPECT_TRUE(near(img.At(int(over.left + 6), int(over.top + 4)), slot("bg_input"), 2)) << "the pill";
  // The pill's outline runs unbroken across the join of the halves.
  EXPECT_GE(count(img, {under.left - 6, over.top, 12, 1}, slot("border"), 20), 10) << dump();
  const auto boldInk = inkColumns(img, underLabel, slot("accent"));
  ASSERT_GE(boldInk.first, 0) << "the selected label in the accent's contrast colour";

  click(paintpal::kOverProps);
  ASSERT_TRUE(shows([&](const Image& i) { return near(i.At(int(over.left + 5), int(over.top + 5)), slot("accent"), 2); }))
      << dump();
  EXPECT_TRUE(Pref::penback);
  pointer.MoveTo(*id, 2, 270);
  ASSERT_TRUE(shows([&](const Image& i) { return count(i, underLabel, slot("text_primary"), 30) > 10; })) << dump();
  const auto plainInk = inkColumns(img, underLabel, slot("bg_input"));
  EXPECT_GT(boldInk.second - boldInk.first, plainInk.second - plainInk.first) << "the selected label is bold";
}

// The text tool: the veil fades the thickness and fill rows, the font chip shows its name in
// that font with a chevron, each style letter shows its own style, and the sample follows
// the font and size but never underlines.
TEST_P(PaintLooksTest, TheTextOptionsAndTheVeil) {
  click(paintpal::kText);
  ASSERT_TRUE(RunLoopUntil([&] { return p->TextToolOn() && p->Height() == 386; }, 10000));
  settle();
  const uint32_t panel = slot("bg_panel"), pen = rgb(Pref::paintcolor);
  ASSERT_TRUE(shows([&](const Image& i) { return near(i.At(106, 120), blend(pen, panel, 0.3), 4); })) << dump();
  EXPECT_TRUE(near(img.At(100, 146), blend(rgb(Pref::fillpaintcolor), panel, 0.3), 4)) << "the fill swatch faded";
  EXPECT_TRUE(near(img.At(100, 86), pen, 3)) << "the line row is not veiled";
  const Rect text = elem(paintpal::kText);
  EXPECT_TRUE(near(img.At(int(text.left + 3), int(text.top + 4)), slot("accent"), 2)) << "text lit";
  EXPECT_TRUE(near(img.At(15, 240), panel, 2)) << "text card";
  EXPECT_TRUE(near(img.At(15, 330), panel, 2)) << "bottom card from 284";

  // The chip: input face, chevron in the secondary text colour, the name in its own face.
  const Rect chip = elem(paintpal::kFontChip);
  EXPECT_TRUE(near(img.At(int(chip.left + 4), int(chip.top + chip.height / 2)), slot("bg_input"), 2));
  const int64_t cx = chip.left + chip.width - 12, cy = chip.top + chip.height / 2;
  EXPECT_GE(count(img, {cx - 5, cy - 3, 11, 7}, slot("text_secondary"), 40), 6) << "chevron" << dump();
  auto nameInk = [&] {
    const auto ink = inkColumns(img, {chip.left + 4, chip.top + 3, chip.width - 26, chip.height - 6}, slot("bg_input"));
    return ink.second - ink.first + 1;
  };
  // Text widths as the drawing measures them; the display's scale is taken from the first
  // name, "Arial", whose face is the system face here.
  auto measured = [](const std::string& face, const std::string& text) {
    auto pic = fw::Picture::New(10, 10, 32);
    auto g = pic->Graphics();
    g->SetTextFont(face);
    g->SetTextSize(12);
    return g->TextWidth(text);
  };
  ASSERT_EQ(p->Settings().font, "Arial");
  const double scale = double(nameInk()) / measured("Arial", "Arial");
  fw::MenuItem::PopUpTestHook = [](fw::MenuItem& menu) { return menu.Child("Courier New"); };
  click(paintpal::kFontChip);
  ASSERT_TRUE(RunLoopUntil([&] { return p->Settings().font == "Courier New"; }, 10000));
  fw::MenuItem::PopUpTestHook = nullptr;
  ASSERT_TRUE(shows([&](const Image&) { return nameInk() > 50; })) << dump();
  const double own = scale * measured("Courier New", "Courier New"), system = scale * measured("System", "Courier New");
  ASSERT_GT(std::abs(own - system), 4) << "the faces measure alike here";
  EXPECT_LT(std::abs(nameInk() - own), std::abs(nameInk() - system)) << nameInk() << " " << own << " " << system;

  // B, I and U: input faces, "U" underlined even while off.
  const Rect u = elem(paintpal::kUnderline), b = elem(paintpal::kBold);
  EXPECT_TRUE(near(img.At(int(u.left + 3), int(u.top + 12)), slot("bg_input"), 2));
  // A row of ink wider than the letter's own foot.
  auto underlined = [&](const Image& i, uint32_t face) {
    for (int64_t y = u.top + 12; y < u.top + u.height - 3; ++y)
      if (u.width - 8 - count(i, {u.left + 4, y, u.width - 8, 1}, face, 25) >= 10) return true;
    return false;
  };
  EXPECT_TRUE(underlined(img, slot("bg_input"))) << dump();
  // "I" leans: its ink in the upper rows lies right of its ink in the lower rows.
  const Rect i = elem(paintpal::kItalic);
  const auto top = inkColumns(img, {i.left + 4, i.top + 6, i.width - 8, 3}, slot("bg_input"));
  const auto bottom = inkColumns(img, {i.left + 4, i.top + 14, i.width - 8, 3}, slot("bg_input"));
  EXPECT_GT(top.first + top.second, bottom.first + bottom.second + 1) << dump();

  // Hovered, the chip and an unset toggle take an accent outline.
  for (int64_t e : {paintpal::kFontChip, paintpal::kItalic}) {
    const Rect r = elem(e);
    const Rect edge {r.left + 8, r.top, 10, 1};
    pointer.MoveTo(*id, 2, 270);
    ASSERT_TRUE(shows([&](const Image& im) { return count(im, edge, slot("accent"), 30) == 0; })) << e << dump();
    hover(e);
    ASSERT_TRUE(shows([&](const Image& im) { return count(im, edge, slot("accent"), 30) >= 8; })) << e << dump();
  }
  // Turned on, the letter sits in the accent's contrast colour on the accent.
  click(paintpal::kBold);
  click(paintpal::kUnderline);
  ASSERT_TRUE(shows([&](const Image& i) {
    return near(i.At(int(u.left + 3), int(u.top + 12)), slot("accent"), 2) && underlined(i, slot("accent"));
  })) << dump();
  EXPECT_TRUE(near(img.At(int(b.left + 3), int(b.top + 12)), slot("accent"), 2));
  EXPECT_GE(count(img, b, contrastOnAccent(), 30), 15);

  // The sample: larger for a larger size, never underlined.
  const Rect sample {70, 246, 54, 28};
  pointer.MoveTo(*id, 2, 270);
  ASSERT_TRUE(shows([&](const Image& i) { return count(i, sample, pen, 40) > 20; })) << dump();
  auto sampleWidth = [&] {
    const auto ink = inkColumns(img, sample, panel);
    return ink.second - ink.first;
  };
  const int64_t small = sampleWidth();
  const Rect size = elem(paintpal::kTextSize);
  ASSERT_TRUE(pointer.Click(*id, int(size.left + size.width - 2), int(size.top + 12)));
  ASSERT_TRUE(RunLoopUntil([&] { return p->Settings().textSize == 72; }, 10000));
  ASSERT_TRUE(shows([&](const Image&) { return sampleWidth() > small + 8; })) << small << dump();
  // Underline is on: no row of the sample is inked across its width.
  const int64_t wide = sampleWidth();
  for (int64_t y = sample.top; y < sample.top + sample.height; ++y)
    EXPECT_LT(count(img, {sample.left, y, sample.width, 1}, pen, 60), wide * 3 / 4) << "an underline at row " << y << dump();
}

// The stamp tool: the chosen shape's button on the accent, the preview outline in the fill
// colour, and the follow toggle as a box that gets a tick.
TEST_P(PaintLooksTest, TheStampOptions) {
  click(paintpal::kStamp);
  ASSERT_TRUE(RunLoopUntil([&] { return p->StampToolOn() && p->Height() == 450; }, 10000));
  settle();
  const Rect shape = elem(paintpal::kShapeFirst + p->Settings().shape - 1);
  ASSERT_TRUE(shows([&](const Image& i) { return near(i.At(int(shape.left + 3), int(shape.top + 5)), slot("accent"), 2); }))
      << dump();
  EXPECT_GE(count(img, shape, contrastOnAccent(), 40), 8) << "the chosen outline";
  const Rect other = elem(paintpal::kShapeLast);
  EXPECT_TRUE(near(img.At(int(other.left + 3), int(other.top + 5)), slot("bg_panel"), 2)) << "others have no face";
  EXPECT_GE(count(img, other, slot("text_primary"), 40), 8);
  // A hovered shape button takes the input face with a border outline.
  hover(paintpal::kShapeLast);
  ASSERT_TRUE(shows([&](const Image& i) { return count(i, {other.left, other.top + 8, 1, 10}, slot("border"), 12) >= 8; }))
      << dump();
  EXPECT_TRUE(near(img.At(int(other.left + 3), int(other.top + 5)), slot("bg_input"), 2));
  EXPECT_TRUE(near(img.At(15, 330), slot("bg_panel"), 2)) << "stamp card";
  EXPECT_TRUE(near(img.At(15, 400), slot("bg_panel"), 2)) << "bottom card from 348";

  // The preview: an outline of 8 + (size - 12) * 14 / 108 pixels around (106, 234).
  const uint32_t fill = rgb(Pref::fillpaintcolor);
  EXPECT_GE(count(img, {94, 222, 25, 25}, fill, 60), 10) << dump();
  EXPECT_EQ(count(img, {94, 210, 25, 8}, fill, 60), 0);

  // Hovered, the follow box's outline turns to the accent; clicked, it fills with a tick.
  const Rect follow = elem(paintpal::kFollow);
  const int64_t bx = follow.left + 2, by = follow.top + (follow.height - 16) / 2;
  EXPECT_TRUE(near(img.At(int(bx + 8), int(by + 8)), slot("bg_input"), 2)) << "empty box";
  EXPECT_GE(count(img, {bx, by + 5, 1, 6}, slot("border"), 20), 4);
  hover(paintpal::kFollow);
  ASSERT_TRUE(shows([&](const Image& i) { return count(i, {bx, by + 5, 1, 6}, slot("accent"), 30) >= 4; })) << dump();
  ASSERT_TRUE(pointer.Click(*id, int(bx + 8), int(by + 8)));
  ASSERT_TRUE(shows([&](const Image& i) {
    return near(i.At(int(bx + 2), int(by + 3)), slot("accent"), 3) && count(i, {bx + 4, by + 5, 10, 8}, contrastOnAccent(), 40) >= 6;
  })) << dump();
  EXPECT_TRUE(p->Settings().follow);
  EXPECT_GE(count(img, {bx + 24, follow.top + 4, 100, 16}, slot("text_primary"), 40), 20) << "the label";
}

// Arming the picker lights it alone, also over the text tool.
TEST_P(PaintLooksTest, TheArmedPickerIsTheOnlyLitButton) {
  click(paintpal::kText);
  ASSERT_TRUE(RunLoopUntil([&] { return p->TextToolOn(); }, 10000));
  settle();
  click(paintpal::kPicker);
  ASSERT_TRUE(RunLoopUntil([&] { return p->PickerArmed; }, 10000));
  pointer.MoveTo(*id, 2, 270);
  const Rect picker = elem(paintpal::kPicker), text = elem(paintpal::kText);
  ASSERT_TRUE(shows([&](const Image& i) { return near(i.At(int(picker.left + 3), int(picker.top + 4)), slot("accent"), 2); }))
      << dump();
  EXPECT_TRUE(near(img.At(int(text.left + 3), int(text.top + 4)), slot("bg_panel"), 2)) << "the text button unlit";
  EXPECT_GE(count(img, elem(paintpal::kFontChip), slot("bg_input"), 2), 100) << "the text options stay";
}

INSTANTIATE_TEST_SUITE_P(Themes, PaintLooksTest, testing::Values("light", "Monokai"),
                         [](const testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
}  // namespace kc_test
