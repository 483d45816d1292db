#include "platform/gui/Screen.h"

#include <vector>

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

namespace {
// The first screen is the desktop's primary monitor wherever the display lists it, and every
// monitor is some screen exactly once, so placement over all screens still reaches each.
TEST(Screens, TheFirstIsThePrimaryMonitorAndEachMonitorIsOneScreen) {
  struct Case {
    int64_t count, primary;
    std::vector<int64_t> monitors;  // of screens 0, 1, ...
  };
  const Case cases[] = {
      {1, 0, {0}}, {2, 0, {0, 1}}, {2, 1, {1, 0}}, {3, 2, {2, 0, 1}}, {3, 1, {1, 0, 2}},
      {3, -1, {0, 1, 2}},  // no primary named: the display's order
      {2, 5, {0, 1}},      // a primary past the list is taken as none
  };
  for (const Case& c : cases) {
    std::vector<int64_t> got;
    for (int64_t i = 0; i < c.count; ++i) got.push_back(fw::DisplayMonitorOf(i, c.count, c.primary));
    EXPECT_EQ(got, c.monitors) << c.count << " monitors, primary " << c.primary;
    EXPECT_EQ(fw::DisplayMonitorOf(c.count, c.count, c.primary), c.monitors[0]) << "out of range";
    EXPECT_EQ(fw::DisplayMonitorOf(-1, c.count, c.primary), c.monitors[0]) << "negative";
  }
}
}  // namespace
