#include "platform/gui/Screen.h"

#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, ScreensHaveAreasAndTheAvailableOneLiesInside) {
  ASSERT_GE(fw::ScreenCount(), 1);
  const fw::Screen s = fw::ScreenAt(0);
  EXPECT_GT(s.Width, 0);
  EXPECT_GT(s.Height, 0);
  EXPECT_GE(s.AvailableLeft, s.Left);
  EXPECT_LE(s.AvailableLeft + s.AvailableWidth, s.Left + s.Width);
  EXPECT_EQ(fw::ScreenAt(99).Width, s.Width);
  EXPECT_FALSE(fw::ShowURL("no scheme here"));
}

}  // namespace
