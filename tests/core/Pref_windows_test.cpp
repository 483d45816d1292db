// Window places: where a stored place lands on the screens there are now.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "platform/gui/Window.h"
#include "tests/core/PrefTestSupport.h"

namespace {

using Pref::Place;
using Pref::ScreenArea;

// A window that is only numbers.
struct FakeWindow : Pref::PlacedWindow {
  int64_t left = 10, top = 10, width = 300, height = 200, maxW = 0, maxH = 0;
  bool visible = true, maximized = false, resizeable = true;
  int64_t Left() override { return left; }
  int64_t Top() override { return top; }
  int64_t Width() override { return width; }
  int64_t Height() override { return height; }
  int64_t MaximumWidth() override { return maxW; }
  int64_t MaximumHeight() override { return maxH; }
  void Move(int64_t l, int64_t t) override { left = l, top = t; }
  void Resize(int64_t w, int64_t h) override { width = w, height = h; }
  bool Visible() override { return visible; }
  bool Maximized() override { return maximized; }
  bool Resizeable() override { return resizeable; }
};

const ScreenArea kMain{0, 0, 1920, 1080, 0, 30, 1920, 1050};     // a 30-pixel top panel
const ScreenArea kRight{1920, 0, 1280, 1024, 1920, 0, 1280, 1024};

class PrefWindows : public PrefTest {};

TEST_F(PrefWindows, PlacesOffEveryScreenArePulledBack) {
  struct Case {
    const char* what;
    Place place;
    std::vector<ScreenArea> screens;
    int64_t left, top;
  };
  const Case cases[] = {
      {"on the main screen", {100, 200, 300, 400}, {kMain}, 200, 100},
      {"on the second screen", {100, 2500, 300, 400}, {kMain, kRight}, 2500, 100},
      {"second screen gone", {100, 3000, 300, 400}, {kMain}, 1900, 100},
      {"only 100 pixels across show: pulled, the clamp keeps it", {100, 1820, 300, 400}, {kMain}, 1820, 100},
      {"only 100 pixels down show", {980, 100, 300, 400}, {kMain}, 100, 980},
      {"far left", {100, -5000, 300, 400}, {kMain}, 0, 100},
      {"above the panel, hidden", {0, -5000, 300, 400}, {kMain}, 0, 71},
      {"above the panel, visible", {0, 100, 300, 400}, {kMain}, 100, 0},
      {"far below", {5000, 100, 300, 400}, {kMain}, 100, 1050},
      {"two elements: tested as 200 x 100", {1000, 100}, {kMain}, 100, 1000},
      {"two elements, too low", {1000 + 40, 100}, {kMain}, 100, 1040},
  };
  for (const Case& c : cases) {
    auto p = Pref::PlacementFor(c.place, c.screens, 0, 0);
    ASSERT_TRUE(p) << c.what;
    EXPECT_EQ(p->left, c.left) << c.what;
    EXPECT_EQ(p->top, c.top) << c.what;
  }
  EXPECT_FALSE(Pref::PlacementFor({0, 0, 0, 0}, {kMain}, 0, 0));
}

TEST_F(PrefWindows, SizesApplyOnlyWithinTheMaximum) {
  Pref::Screens = [] { return std::vector<ScreenArea>{kMain}; };
  FakeWindow w;
  w.maxH = 500;
  Pref::loadwindowposition(w, {100, 200, 600, 400});
  EXPECT_EQ(w.height, 200) << "over the maximum: kept";
  EXPECT_EQ(w.width, 400);
  EXPECT_EQ(Pref::mPlacedLeft, 200);
  EXPECT_EQ(Pref::mPlacedTop, 100);
  Pref::loadwindowposition(w, {0, 0, 0, 0});
  EXPECT_EQ(Pref::mPlacedLeft, 200) << "nothing stored: nothing touched";
  Pref::loadwindowposition(w, {300, 400});
  EXPECT_EQ(w.width, 400) << "no size in a two-element place";
  // A window that is not resizable takes its stored place, never a size stored for it.
  for (const Place& stored : {Place {120, 220, 600, 700}, Place {120, 220, 50, 60}}) {
    FakeWindow fixed;
    fixed.resizeable = false;
    Pref::loadwindowposition(fixed, stored);
    EXPECT_EQ(fixed.width, 300);
    EXPECT_EQ(fixed.height, 200);
    EXPECT_EQ(fixed.left, 220);
    EXPECT_EQ(fixed.top, 120);
  }
}

TEST_F(PrefWindows, SavingAndHandingOver) {
  FakeWindow w;
  Place two(2, 0), four(4, 0), other(4, 9);
  Pref::savewindowposition(w, two);
  EXPECT_EQ(two, (Place{10, 10}));
  w.maximized = true;
  w.top = 0;
  Pref::savewindowposition(w, four);
  EXPECT_EQ(four, Place(4, 0)) << "a maximised window stores nothing";
  w.maximized = false;
  w.visible = false;
  EXPECT_FALSE(Pref::HandWindowPosition(&w, four, other));
  EXPECT_EQ(other, Place(4, 9));
  w.visible = true;
  w.left = -20;
  EXPECT_TRUE(Pref::HandWindowPosition(&w, four, other));
  EXPECT_EQ(other, (Place{0, -20, 200, 300}));
}

TEST_F(PrefWindows, PlacedWindowsAreSettledWhereWanted) {
  Pref::Screens = [] { return std::vector<ScreenArea>{kMain}; };
  // The callers hand a wrapper that goes when their call returns: what it is told is seen here.
  struct Seen {
    int64_t left = 0, top = 0;
  };
  struct Reporting : FakeWindow {
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();
    void Move(int64_t l, int64_t t) override {
      left = seen->left = l;
      top = seen->top = t;
    }
  };
  auto w = std::make_shared<Reporting>();
  const auto seen = w->seen;
  Pref::PlaceWindow(w, {100, 3000, 300, 400}, "html");
  EXPECT_EQ(seen->left, 1900);
  // The window manager moves it, and the caller's wrapper is gone.
  w->left = seen->left = 1500;
  w->top = seen->top = 0;
  w.reset();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return seen->left == 1900; }, 10000)) << "no settle";
  EXPECT_EQ(seen->top, 100);
}

// A place taken because enough of it shows is moved, and settled, with its left and top
// edges inside the area for windows of the screen holding its middle; the right edge keeps
// the pull-back's 20 pixels.
TEST_F(PrefWindows, PlacedWindowsKeepTheirLeftAndTopEdgesOnTheScreen) {
  Pref::Screens = [] { return std::vector<ScreenArea>{kMain, kRight}; };
  struct Case {
    const char* what;
    Place place;
    int64_t left, top;
  };
  const Case cases[] = {
      {"over the main screen's left edge", {100, -55, 300, 400}, 0, 100},
      {"under the top panel", {0, 100, 300, 400}, 100, 30},
      {"over the second screen's left edge, most of it there", {100, 1900, 300, 400}, 1920, 100},
      {"inside", {100, 200, 300, 400}, 200, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = std::make_shared<FakeWindow>();
    Pref::PlaceWindow(w, c.place, "html");
    EXPECT_EQ(w->left, c.left);
    EXPECT_EQ(w->top, c.top);
    w->left = w->top = -500;  // moved away before the settle
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->left != -500; }, 10000)) << "no settle";
    EXPECT_EQ(w->left, c.left);
    EXPECT_EQ(w->top, c.top);
  }
}

// Hiding or showing a log window's title bar leaves it where it was, placed and settled
// there as any placed window, the place lines under the window's tag.
TEST_F(PrefWindows, TheTitleBarSwitchPlacesTheWindowBackAndSettlesIt) {
  Pref::Screens = nullptr;
  std::vector<std::string> lines;
  Globals::MainDebugEnabled = [] { return true; };
  Globals::DebugConsoleLogCat = [&](int64_t, const std::string& text, fw::Color) {
    if (text.rfind("[LOGPOS] ", 0) == 0) lines.push_back(text);
  };
  // Let go however the test ends: the hook holds this test's locals.
  struct Unhook {
    ~Unhook() {
      Globals::DebugConsoleLogCat = nullptr;
      Globals::MainDebugEnabled = nullptr;
    }
  } unhook;
  auto window = std::make_shared<fw::Window>(fw::Window::Kind::Floating, 300, 200);
  window->Move(150, 120);
  window->Show();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return window->Visible() && window->Left() == 150; }, 10000));
  const int64_t top = window->Top(), left = window->Left();
  Pref::chatLogNoTitleBar = true;
  Globals::ApplyLogTitleBar(window.get(), "classic");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return lines.size() >= 3; }, 10000))
      << (lines.empty() ? std::string("no line") : lines.back());
  const std::string want = " want t=" + std::to_string(top) + " l=" + std::to_string(left);
  EXPECT_EQ(lines[0].rfind("[LOGPOS] titlebar classic hidden keeping t=" + std::to_string(top), 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("[LOGPOS] place classic" + want + " h=200 w=300 got t=", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("[LOGPOS] settle classic" + want + " found t=", 0), 0u) << lines[2];
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return window->Left() == left && window->Top() == top; }, 10000));
  EXPECT_FALSE(window->HasTitleBar());
  window->Close();
}

TEST_F(PrefWindows, AFrameworkWindowIsPulledOntoTheDesktopsMainScreen) {
  fw::Application::StartForTests();
  Pref::Screens = nullptr;
  std::vector<ScreenArea> screens = Pref::CurrentScreens();
  ASSERT_FALSE(screens.empty());
  auto window = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
  window->SetMaximumSize(0, 250);
  auto placed = std::make_shared<Pref::FrameworkWindow>(window);
  // Placed as it opens, before it is shown.
  Pref::PlaceWindow(placed, {100, 100000, 400, 350}, "classic");
  window->Show();
  fw::DoEvents(400);  // past the settle
  const ScreenArea& main = screens.front();
  // The display reports the place and size some time later on a loaded machine.
  kc_test::RunLoopUntil([&] { return window->Left() == main.AvailableWidth - 20 && window->Width() == 350 && window->Height() == 200; },
               20000);
  EXPECT_EQ(window->Left(), main.AvailableWidth - 20);
  EXPECT_EQ(window->Width(), 350);
  EXPECT_EQ(window->Height(), 200) << "over the window's largest height";
  Pref::Place stored(4, 0);
  Pref::savewindowposition(*placed, stored);
  EXPECT_EQ(stored[1], main.AvailableWidth - 20);
  EXPECT_EQ(stored[3], 350);
  window->Close();
}

TEST_F(PrefWindows, AMaximisedFrameworkWindowLeavesItsStoredPlaceAlone) {
  fw::Application::StartForTests();
  auto window = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
  Pref::FrameworkWindow placed(window);
  // Maximised before it opens: that much holds even without a window manager.
  window->Maximize();
  window->Show();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return placed.Maximized(); }, 10000));
  EXPECT_FALSE(placed.Minimized());
  Pref::Place stored {1, 2, 3, 4};
  Pref::savewindowposition(placed, stored);
  EXPECT_EQ(stored, (Pref::Place {1, 2, 3, 4}));
  window->Close();
}

}  // namespace
