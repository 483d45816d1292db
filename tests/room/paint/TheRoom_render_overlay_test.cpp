/*
 * Checks the layout overlay by reading back pixels, labels and centres. The grid step, tag
 * switches and pins are globals, so a test sets what it needs before painting, and the fixture's
 * TearDown clears them so that nothing leaks into the next test.
 */
#include "tests/room/paint/PaintTestSupport.h"

using namespace painttest;

class OverlayTest : public PaintTest {
protected:
  void TearDown() override {
    Globals::LayoutGridStep = 0;
    Globals::LayoutShowNumbers = Globals::LayoutShowNames = false;
    Globals::LayoutPinsX.clear();
    Globals::LayoutPinsY.clear();
    PaintTest::TearDown();
  }
};

TEST_F(OverlayTest, GridLinesEveryStepLightThenDark) {
  room->SetBackground(Solid(120, 60, fw::Color::RGB(128, 128, 128)));
  Globals::LayoutGridStep = 50;
  auto pic = Solid(120, 60, fw::Color::RGB(128, 128, 128));
  room->PaintLayoutOverlayMac(*pic->Graphics());
  const uint32_t grey = 0xFF808080u;
  // On a 120-pixel width, step 50 puts lines at 50 and 100; each pairs a light column with a dark
  // one to its right.
  for (int64_t x : { 50, 100 }) {
    EXPECT_GT(Pixel(*pic, x, 5) & 0xFF, 0x80u) << "light line at " << x;
    EXPECT_LT(Pixel(*pic, x + 1, 5) & 0xFF, 0x80u) << "dark line at " << x + 1;
  }
  EXPECT_EQ(Pixel(*pic, 0, 5), grey) << "no line at 0";
  EXPECT_EQ(Pixel(*pic, 25, 5), grey);
  EXPECT_GT(Pixel(*pic, 25, 50) & 0xFF, 0x80u) << "row 50";
}

TEST_F(OverlayTest, SpotTagsAndPinLabels) {
  auto d = std::make_shared<DoorInfo>();
  d->id = 7;
  d->name = "  A rather long spot name here  ";
  d->x = 10;
  d->y = 20;
  // Pairs hold the vertical offset first: verticals -4 to 6 have middle 1, horizontals -10 to 30
  // have middle 10, which gives the centre below.
  d->Points = { 0, -10, -4, 30, 6, 0 };
  struct Case {
    bool numbers, names;
    std::string label;
  } cases[] = { { false, false, "" }, { true, false, "7" }, { false, true, "A rather long spo..." },
                { true, true, "7  A rather long spo..." } };
  for (const auto& c : cases) {
    Globals::LayoutShowNumbers = c.numbers;
    Globals::LayoutShowNames = c.names;
    EXPECT_EQ(room->LayoutDoorLabel(d.get()), c.label);
  }
  int64_t cx = 0, cy = 0;
  ASSERT_TRUE(room->LayoutDoorCenter(d.get(), cx, cy));
  EXPECT_EQ(cx, 10 + 10);
  EXPECT_EQ(cy, 20 + 1);
  EXPECT_FALSE(room->LayoutDoorCenter(nullptr, cx, cy));

  Background(200, 100, fw::Color::RGB(0, 0, 0));
  auto pic = Solid(200, 100, fw::Color::RGB(0, 0, 0));
  Globals::LayoutPinsX = { 40 };
  Globals::LayoutPinsY = { 30 };
  room->PaintLayoutPinsMac(*pic->Graphics());
  // Ten pixels left of the pin at 40,30, so this probes the cross's arm.
  EXPECT_EQ(Pixel(*pic, 30, 30), 0xFFE11932u) << "the pin's cross";
  EXPECT_EQ(Pixel(*pic, 51, 41) & 0xFFFFFF, 0x1Cu * 0x010101u) << "the label box";
}
