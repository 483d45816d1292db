// The program's one double-click timer on a fake tick clock, the screen a window's centre
// lies on, the size rule for a window that fills its screen, and real windows on the X
// display.
#include <gtest/gtest.h>

#include "platform/gui/Application.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "tests/support/TestEnv.h"
#include "ui/Declares.h"
#include "ui/UiClock.h"

namespace {

struct DeclaresTest : testing::Test {
  void SetUp() override {
    Declares::ResetDoubleClick();
    UiClock::TicksHook = [this] { return now; };
  }
  void TearDown() override {
    UiClock::Clear();
    Declares::ResetDoubleClick();
  }
  int64_t now = 1000;
};

TEST_F(DeclaresTest, DoubleClickWithinThirtyTicksOfTheLastPress) {
  struct Case {
    const char* what;
    std::vector<int64_t> gaps;  // ticks before each press after the first
    std::vector<bool> answers;  // of every press, the first included
  } cases[] = {
    { "29 ticks apart", { 29 }, { false, true } },
    { "30 ticks apart", { 30 }, { false, false } },
    { "three quick presses", { 5, 5 }, { false, true, false } },
    { "a slow pair then a quick one", { 40, 10 }, { false, false, true } },
  };
  for (const Case& c : cases) {
    Declares::ResetDoubleClick();
    std::vector<bool> got { Declares::DoubleClicked() };
    for (int64_t gap : c.gaps) {
      now += gap;
      got.push_back(Declares::DoubleClicked());
    }
    EXPECT_EQ(got, c.answers) << c.what;
    now += 1000;
  }
}

fw::Screen Area(int64_t left, int64_t top, int64_t w, int64_t h, int64_t availW, int64_t availH) {
  fw::Screen s;
  s.Left = s.AvailableLeft = left;
  s.Top = s.AvailableTop = top;
  s.Width = w;
  s.Height = h;
  s.AvailableWidth = availW;
  s.AvailableHeight = availH;
  return s;
}

TEST(DeclaresScreens, TheScreenHoldingTheCentre) {
  const std::vector<fw::Screen> two { Area(0, 0, 1920, 1080, 1920, 1040), Area(1920, 0, 1280, 1024, 1280, 1024) };
  struct Case {
    const char* what;
    int64_t left, top, width, height, screen;
  } cases[] = {
    { "inside the first", 100, 100, 800, 600, 0 },
    { "across both, centre on the second", 1500, 100, 1000, 600, 1 },
    { "centre on the border goes right", 1820, 100, 201, 600, 1 },
    { "centre one pixel left of the border", 1819, 100, 201, 600, 0 },
    { "centre outside every screen", 5000, 5000, 100, 100, 0 },
    { "odd sizes halve toward zero", 1919, 0, 3, 3, 1 },
  };
  for (const Case& c : cases) EXPECT_EQ(Declares::ScreenIndexFor(c.left, c.top, c.width, c.height, two), c.screen) << c.what;
}

TEST(DeclaresScreens, FillingTheAvailableArea) {
  struct Case {
    int64_t width, height, availW, availH;
    bool fills;
  } cases[] = {
    { 1728, 1000, 1920, 1040, true },   // 90 percent of the width
    { 1727, 1000, 1920, 1040, false },
    { 520, 550, 600, 600, true },  // 80 pixels short
    { 519, 550, 600, 600, false },
    { 1920, 500, 1920, 1040, false },  // wide but not tall
    { 500, 1040, 1920, 1040, false },  // tall but not wide
  };
  for (const Case& c : cases)
    EXPECT_EQ(Declares::FillsScreen(c.width, c.height, Area(0, 0, c.availW, c.availH, c.availW, c.availH)), c.fills)
        << c.width << " x " << c.height << " on " << c.availW << " x " << c.availH;
}

// Real windows on the display (one screen of 1280 x 1024): a window that nearly fills it
// counts as maximised, a small one does not, and maximising handles no event inside the
// call, so nothing queued runs under its caller.
TEST(DeclaresWindows, RealWindowsOnTheDisplay) {
  fw::Application::StartForTests();
  EXPECT_FALSE(Declares::ScreenForWindow(nullptr));
  auto big = std::make_shared<fw::Window>(fw::Window::Kind::Document, 1210, 960);
  auto small = std::make_shared<fw::Window>(fw::Window::Kind::Document, 400, 300);
  big->Show();
  small->Show();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return big->OnScreen() && small->OnScreen(); }, 10000));
  const auto screen = Declares::ScreenForWindow(small.get());
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->Width, fw::ScreenAt(0).Width);
  EXPECT_TRUE(Declares::IsMaximized(*big));
  EXPECT_FALSE(Declares::IsMaximized(*small));
  EXPECT_FALSE(Declares::IsMinimized(*small));

  bool ran = false;
  fw::CallLater(0, [&ran] { ran = true; });
  Declares::MaximizeWindow(small.get());
  Declares::MaximizeWindow(nullptr);
  EXPECT_FALSE(ran) << "events were handled inside the call";
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return ran; }, 20000));
  big->Close();
  small->Close();
  fw::DoEvents(30);
}

}  // namespace
