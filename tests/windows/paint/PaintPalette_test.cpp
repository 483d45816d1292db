// The paint palette's tables without a window: element rectangles and hit tests at two
// widths, tips, the sliders' drag, shown and typed values, the kept settings with their
// bounds, the stamp shapes, the chain sizes against the real 'draw' builder on a loopback
// connection, the trail's spacing, cap, budget and follow angles, and the meter's figures.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Pref.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TestEnv.h"
#include "windows/paint/PaintPalette.h"
#include "wire/KeldarSocket.h"

namespace {

using namespace paintpal;

Rect R(int64_t e, int64_t w, int64_t optH = 0) {
  auto r = ElemRect(e, w, optH);
  EXPECT_TRUE(r) << "element " << e;
  return r.value_or(Rect {});
}

TEST(PaintPalette, RectanglesAtEvenAndOddWidths) {
  const int64_t tools[] = {kPen, kFill, kStamp, kText, kPicker, kUndo, kClear};
  const int64_t left330[] = {33, 70, 107, 144, 181, 227, 264};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(R(tools[i], 330), (Rect {left330[i], 18, 32, 32}));
    EXPECT_EQ(R(tools[i], 331).left, left330[i] + 1);
  }
  EXPECT_EQ(R(kThickness, 330), (Rect {126, 108, 148, 24}));
  EXPECT_EQ(R(kThickness + kValueBox, 330), (Rect {276, 108, 36, 24}));
  EXPECT_EQ(R(kOverProps, 330), (Rect {22, 190, 143, 26}));
  EXPECT_EQ(R(kUnderProps, 330), (Rect {165, 190, 143, 26}));
  EXPECT_EQ(R(kUnderProps, 331), (Rect {165, 190, 143, 26}));
  EXPECT_EQ(R(kOverProps, 330, 170).top, 360);
  EXPECT_EQ(R(41, 330).left, 17);
  EXPECT_EQ(R(50, 330).left, 287);
  EXPECT_EQ(R(41, 331).left, 18);
  EXPECT_EQ(R(kFollow, 330), (Rect {22, 312, 286, 24}));
  for (int64_t none : {0, 8, 36, 114, 200}) {
    EXPECT_FALSE(ElemRect(none, 330, 0)) << none;
    EXPECT_EQ(TipFor(none), "") << none;
  }
  EXPECT_EQ(TipFor(-1), "");
  EXPECT_EQ(TipFor(41), "Heart");
  EXPECT_EQ(TipFor(151), "Click to type the value");
  EXPECT_EQ(TipFor(51), TipFor(35));
}

TEST(PaintPalette, HitTestFollowsTheTool) {
  struct Case {
    int64_t x, y;
    bool text, stamp;
    int64_t want;
  } cases[] = {
      {200, 120, false, false, kThickness}, {200, 120, false, true, kThickness}, {200, 120, true, false, -1},
      {33, 18, false, false, kPen},         {65, 18, false, false, -1},          {66, 30, false, false, -1},
      {30, 200, false, true, 41},           {30, 200, false, false, kOverProps}, {30, 230, true, false, kFontChip},
      {30, 230, false, false, -1},          {290, 290, false, true, 153},        {290, 290, false, false, -1},
      {30, 300, true, false, kOverProps},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HitTest(c.x, c.y, 330, c.text, c.stamp), c.want) << c.x << "," << c.y << " text " << c.text << " stamp " << c.stamp;
}

TEST(PaintPalette, SlidersDragShowAndType) {
  Settings s;
  const auto t = TrackT(kThickness, 200, 330, 0);
  ASSERT_TRUE(t);
  SetFromT(s, kThickness, *t);
  EXPECT_EQ(s.paintsize, 17);
  SetFromT(s, kPenOpacity, *TrackT(kPenOpacity, -50, 330, 0));
  EXPECT_EQ(s.penAlpha, 1);
  EXPECT_EQ(ValueFor(s, kPenOpacity), 0);
  SetFromT(s, kRotation, 1.0);
  EXPECT_EQ(s.angle, 359);

  struct Typed {
    int64_t slider;
    std::string text;
    int64_t stored, shown;
  } typed[] = {
      {kPenOpacity, "50", 128, 50}, {kPenOpacity, "0", 3, 1},    {kFillOpacity, "500", 255, 100},
      {kRotation, "-5", 355, 355},  {kRotation, "725", 5, 5},    {kThickness, "4x2", 32, 32},
      {kStampSize, "4x2", 42, 42},  {kSpacing, "1.5", 100, 100}, {kTextSize, " 40 px ", 40, 40},
  };
  for (const auto& c : typed) {
    Settings v;
    const auto n = TypedNumber(c.text);
    ASSERT_TRUE(n) << c.text;
    ApplyValue(v, c.slider, *n);
    const int64_t stored = c.slider == kPenOpacity ? v.penAlpha : c.slider == kFillOpacity ? v.fillAlpha : ValueFor(v, c.slider);
    EXPECT_EQ(stored, c.stored) << c.slider << " " << c.text;
    EXPECT_EQ(ValueFor(v, c.slider), c.shown) << c.slider << " " << c.text;
  }
  EXPECT_EQ(TypedNumber("-1-2"), -12);
  for (const char* nothing : {"abc", "-", "", " "}) EXPECT_FALSE(TypedNumber(nothing)) << nothing;
}

// The texts beside the sliders: opacities in per cent, rounded; sizes in pixels; the
// rotation with a degree sign; a stored number out of range shown as it is.
TEST(PaintPalette, ValueTextsCarryTheirUnits) {
  Settings s {.penAlpha = 255, .fillAlpha = 1, .paintsize = 0, .textSize = 24, .stampSize = 120, .angle = 359, .spacing = 100};
  const std::pair<int64_t, std::string> shown[] = {
      {kPenOpacity, "100 %"}, {kFillOpacity, "0 %"},   {kThickness, "0 px"}, {kTextSize, "24 px"},
      {kStampSize, "120 px"}, {kRotation, "359\u00B0"}, {kSpacing, "100 %"},
  };
  for (const auto& [slider, text] : shown) EXPECT_EQ(ValueText(s, slider), text) << slider;
  s.penAlpha = 128;  // 50.196 %
  s.angle = 0;
  EXPECT_EQ(ValueText(s, kPenOpacity), "50 %");
  EXPECT_EQ(ValueText(s, kRotation), "0\u00B0");
}

TEST(PaintPalette, KeptSettingsComeBackWithinBounds) {
  struct Case {
    int64_t style, points, size, spacing, turn, shape;
    std::string font;
    bool bold, italic, underline;
    int64_t wantPoints, wantSize, wantSpacing, wantTurn, wantShape;
    std::string wantFont;
  } cases[] = {
      {5, 100, 5, 50, -30, 0, "Impact", true, false, true, 72, 12, 100, 330, 2, "Impact"},
      {8, 3, 500, 999, 725, 11, "Wingdings", false, false, false, 8, 120, 300, 5, 2, "Arial"},
      {2, 24, 40, 140, 360, 7, "Georgia", false, true, false, 24, 40, 140, 0, 7, "Georgia"},
  };
  for (const auto& c : cases) {
    Pref::paintTextStyle = c.style;
    Pref::paintTextPoints = c.points;
    Pref::paintStampSize = c.size;
    Pref::paintStampSpacing = c.spacing;
    Pref::paintStampTurn = c.turn;
    Pref::paintStampShape = c.shape;
    Pref::paintTextFontName = c.font;
    Settings s;
    RestorePaintSettings(s);
    EXPECT_EQ(s.bold, c.bold);
    EXPECT_EQ(s.italic, c.italic);
    EXPECT_EQ(s.underline, c.underline);
    EXPECT_EQ(s.textSize, c.wantPoints);
    EXPECT_EQ(s.stampSize, c.wantSize);
    EXPECT_EQ(s.spacing, c.wantSpacing);
    EXPECT_EQ(s.angle, c.wantTurn);
    EXPECT_EQ(s.shape, c.wantShape);
    EXPECT_EQ(s.font, c.wantFont);
    KeepPaintSettings(s);
    EXPECT_EQ(Pref::paintTextStyle, c.style & 7);
    EXPECT_EQ(Pref::paintStampTurn, c.wantTurn);
  }
  Pref::paintTextFontName = "Arial";
  Pref::paintTextStyle = 0;
  Pref::paintStampShape = 2;
}

TEST(PaintPalette, ShapesHaveTheirPointsAndFirstPoints) {
  const size_t counts[] = {24, 10, 3, 4, 7, 20, 4, 21, 18, 7};
  const double first[][2] = {{0, -0.5}, {0, -1}, {0, -1}, {-0.85, -0.85}, {-1, -0.3},
                             {1, 0},    {0, -1}, {0.5, 0.866}, {0, -1}, {0.15, -1}};
  for (int shape = 1; shape <= 10; ++shape) {
    const auto u = ShapeUnit(shape);
    ASSERT_EQ(u.size(), 2 * counts[shape - 1]) << shape;
    EXPECT_NEAR(u[0], first[shape - 1][0], 1e-3) << shape;
    EXPECT_NEAR(u[1], first[shape - 1][1], 1e-3) << shape;
    EXPECT_FALSE(ShapeName(shape).empty());
    for (double v : u) EXPECT_LE(std::abs(v), 1.0 + 1e-9) << shape;
  }
  const auto heart = ShapeUnit(1);
  EXPECT_NEAR(heart[25], 0.9667, 1e-4) << "the heart's lowest point is its 13th";
  EXPECT_NEAR(ShapeUnit(9).back(), 0.43348, 1e-4);
  for (int none : {0, 11}) {
    EXPECT_TRUE(ShapeUnit(none).empty());
    EXPECT_EQ(ShapeName(none), "");
    EXPECT_TRUE(StampPolygon(none, 0, 0, 40, 0).empty());
  }
  // A triangle of size 40 at (100, 50), unturned and turned a quarter.
  EXPECT_EQ(StampPolygon(3, 100, 50, 40, 0), (std::vector<int64_t> {100, 30, 119, 66, 81, 66}));
  EXPECT_EQ(StampPolygon(3, 100, 50, 40, 90), (std::vector<int64_t> {120, 50, 84, 69, 84, 31}));
}

// The bytes the connection's own builder writes for a chain of stamps.
struct Session : KeldarSocket {};

TEST(PaintPalette, ChainBytesEqualTheBuildersMessage) {
  kc_test::ScriptedServer server;
  fw::MemoryBlock opening(12);
  opening.SetUInt32Value(0, KeldarSocket::Type("tiyr"));
  server.Send(opening.ToString());
  Session s;
  s.SetAddress("127.0.0.1");
  s.SetPort(server.Port());
  s.Connect();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return s.ryit; }, 20000));
  s.fullyloggedin = true;

  struct Case {
    int64_t shape, n, bytes;
  } cases[] = {{1, 1, 136}, {1, 2, 244}, {1, 60, 6276}, {3, 1, 52}, {3, 2, 76}, {8, 7, 0}};
  Settings set;
  for (const auto& c : cases) {
    set.shape = c.shape;
    StampTrail trail;
    for (int64_t i = 0; i < c.n; ++i) {
      trail.xs.push_back(100 + 30.0 * i);
      trail.ys.push_back(80);
      trail.angles.push_back(0);
    }
    const auto pts = trail.ChainPoints(set);
    const size_t before = server.ReceivedSize();
    s.sendDraw(true, false, fw::Color {}, 1, pts, 0, 255, fw::Color {});
    ASSERT_TRUE(server.WaitForBytes(before + size_t(ChainBytes(c.shape, c.n))));
    fw::DoEvents(20);
    EXPECT_EQ(int64_t(server.ReceivedSize() - before), ChainBytes(c.shape, c.n)) << c.shape << " x " << c.n;
    if (c.bytes) { EXPECT_EQ(ChainBytes(c.shape, c.n), c.bytes); }
    // Several stamps come back along their links to the first stamp's anchor.
    if (c.n > 1) {
      EXPECT_EQ(pts[pts.size() - 2], pts[0]);
      EXPECT_EQ(pts.back(), pts[1]);
    }
  }
}

TEST(PaintPalette, TrailStepsCapBudgetAndFollow) {
  Settings s;
  s.shape = 1;
  auto start = [](StampTrail& t, double angle) {
    t.Clear();
    t.xs = {0};
    t.ys = {0};
    t.angles = {angle};
    t.dirSet = false;
  };
  StampTrail t;
  t.budget = 100000;
  // Spacing 140 of 40: a step of 56; a long drag places whole steps, never past the pointer.
  start(t, 0);
  t.DragTo(s, 200, 0);
  ASSERT_EQ(t.xs.size(), 4u);
  EXPECT_DOUBLE_EQ(t.xs[3], 168);
  // The floor of 4 on a step below the palette's ranges.
  Settings tiny = s;
  tiny.spacing = 1;
  tiny.stampSize = 1;
  start(t, 0);
  t.DragTo(tiny, 10, 0);
  EXPECT_EQ(t.xs.size(), 3u);
  // At most 60 stamps in one long drag.
  start(t, 0);
  t.DragTo(s, 100000, 0);
  EXPECT_EQ(t.xs.size(), 60u);
  // The budget stops the chain where the next stamp would not fit.
  start(t, 0);
  t.budget = ChainBytes(1, 3);
  t.DragTo(s, 100000, 0);
  EXPECT_EQ(t.xs.size(), 3u);
  // Follow: the first stamp turns once to the drag; later ones take the direction to the pointer.
  s.follow = true;
  s.angle = 10;
  t.budget = 100000;
  start(t, 10);
  t.DragTo(s, 0, 30);  // less than a step of 56, more than half of one
  EXPECT_EQ(t.xs.size(), 1u);
  EXPECT_NEAR(t.angles[0], 100, 1e-9);
  t.DragTo(s, 0, 120);
  ASSERT_EQ(t.xs.size(), 3u);
  EXPECT_NEAR(t.angles[0], 100, 1e-9) << "turned only once";
  EXPECT_NEAR(t.angles[1], 100, 1e-9);
  start(t, 10);
  t.DragTo(s, 10, 0);  // below half a step: the plain rotation stays
  EXPECT_NEAR(t.angles[0], 10, 1e-9);
}

TEST(PaintPalette, MeterFiguresAndColours) {
  EXPECT_DOUBLE_EQ(MeterFraction(96, 3000), 0.75);
  EXPECT_EQ(MeterPercent(true, 96, 3000), "75 %");
  EXPECT_EQ(MeterColourSlot(MeterFraction(96, 3000)), "");  // the fixed amber
  EXPECT_EQ(MeterPercent(true, 10, 10800), "90 %");
  EXPECT_EQ(MeterColourSlot(MeterFraction(10, 10800)), "error");
  EXPECT_EQ(MeterColourSlot(MeterFraction(10, 3400)), "accent");
  EXPECT_EQ(MeterPercent(true, 130, 0), "100 %");
  EXPECT_EQ(MeterDetails(true, 130, 0).substr(0, 9), "130 / 128");
  EXPECT_EQ(MeterDetails(true, 17, 3400), "17 / 128 strokes   3.4 / 12 KB");
  EXPECT_EQ(MeterPercent(false, 5, 5), "--");
  EXPECT_EQ(MeterDetails(false, 5, 5), "--");
}

}  // namespace
