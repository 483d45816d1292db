/*
 * Checks the helpers for tab drawing: fitting a picture into a box, measuring a caption and
 * handing out the right outline. The fitting tests go from numbers to pixels, first the rectangle
 * fitRect computes, then what scaleToFit paints for two of the same shapes. Plain red sources make
 * anything that is not red recognisable as box background.
 */
#include "tests/ui/tabs/TabTestSupport.h"
#include "ui/tabs/CustomTabGlobals.h"

namespace {
using kc_test::PixelAt;
struct TabGlobalsTest : kc_test::TabTest {};

std::shared_ptr<fw::Picture> solid(int64_t w, int64_t h) {
  auto p = fw::Picture::New(w, h, 32);
  p->Graphics()->SetForeColor(fw::Color::RGB(255, 0, 0));
  p->Graphics()->FillRect(0, 0, double(w), double(h));
  return p;
}

TEST_F(TabGlobalsTest, APictureIsCentredAndOnlyEverShrunkInSinglePrecision) {
  struct Case {
    int64_t pw, ph;
    double x, y;
    int64_t w, h;
  };
  // 11x16 already fits, so its 5 spare pixels give x = 2.5, unrounded. For 100x30 the scale 0.16
  // is slightly smaller as a float, so 100 times it stays under 16 and is cut to 15; 30 times it,
  // 4.8, becomes 4, and y = (16 - 4) / 2 = 6.
  const Case cases[] = {{10, 10, 3, 3, 10, 10},   {11, 16, 2.5, 0, 11, 16},  {32, 16, 0, 4, 16, 8},
                        {100, 30, 0, 6, 15, 4},   {147, 147, 0, 0, 15, 15}, {16, 16, 0, 0, 16, 16}};
  for (const Case& c : cases) {
    const auto f = CustomTabGlobals::fitRect(c.pw, c.ph, 16, 16);
    EXPECT_EQ(f.x, c.x) << c.pw << "x" << c.ph;
    EXPECT_EQ(f.y, c.y) << c.pw << "x" << c.ph;
    EXPECT_EQ(f.width, c.w) << c.pw << "x" << c.ph;
    EXPECT_EQ(f.height, c.h) << c.pw << "x" << c.ph;
  }
}

TEST_F(TabGlobalsTest, AFittingPictureFillsNothingAndAShrunkOneGetsItsBackgroundBands) {
  const fw::Color white = fw::Color::RGB(255, 255, 255), red = fw::Color::RGB(255, 0, 0);
  auto small = CustomTabGlobals::scaleToFit(solid(10, 10), 16, 16, 0, white);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->Width(), 16);
  // Alpha counts transparency here: 255 is a fully clear pixel.
  EXPECT_EQ(small->RGBSurface()->Pixel(2, 2).alpha, 255) << "unscaled: the box is not filled, even with flag 0";
  // Centred, the picture covers 3 to 12 both ways, so these are two opposite corners.
  EXPECT_EQ(PixelAt(small, 3, 3), red);
  EXPECT_EQ(PixelAt(small, 12, 12), red);
  // Halved to 16x8 and placed at y = 4: row 1 is in the upper band, row 8 in the picture.
  auto wide = CustomTabGlobals::scaleToFit(solid(32, 16), 16, 16, 0, white);
  EXPECT_EQ(PixelAt(wide, 8, 1), white);
  EXPECT_EQ(PixelAt(wide, 8, 8), red);
  auto clear = CustomTabGlobals::scaleToFit(solid(32, 16), 16, 16, 1, white);
  EXPECT_EQ(clear->RGBSurface()->Pixel(8, 1).alpha, 255) << "flag 1 leaves the bands clear";
  EXPECT_FALSE(CustomTabGlobals::scaleToFit(nullptr, 16, 16, 0, white));
}

TEST_F(TabGlobalsTest, TextWidthsMeasureAtThirteenBelowOneAndTheEmptyTextIsZero) {
  const int64_t at13 = CustomTabGlobals::stringWidth("Keldar", 13, "System");
  EXPECT_GT(at13, 0);
  EXPECT_EQ(CustomTabGlobals::stringWidth("Keldar", 0, "System"), at13);
  EXPECT_EQ(CustomTabGlobals::stringWidth("Keldar", -3, "System"), at13);
  EXPECT_GT(CustomTabGlobals::stringWidth("Keldar", 30, "System"), at13);
  EXPECT_EQ(CustomTabGlobals::stringWidth("", 13, "System"), 0);
}

TEST_F(TabGlobalsTest, TheRightOutlineIsOneSharedPicturePerKind) {
  UseArt(true);
  auto a = CustomTabGlobals::rightTabImg(0);
  ASSERT_TRUE(a);
  // Equal shared pointers mean the very same picture object, not just equal pixels.
  EXPECT_EQ(CustomTabGlobals::rightTabImg(2), a);
  EXPECT_EQ(CustomTabGlobals::rightTabImg(3), a);
  auto s = CustomTabGlobals::rightTabImg(1);
  ASSERT_TRUE(s);
  EXPECT_NE(s, a);
  EXPECT_FALSE(CustomTabGlobals::rightTabImg(4));
  EXPECT_FALSE(CustomTabGlobals::rightTabImg(-1));
}
}  // namespace
