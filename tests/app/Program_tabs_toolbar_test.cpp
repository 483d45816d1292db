// The running program's top strips, watched and clicked from outside: the toolbar and the
// tab strip are drawn, a double click on the strip's empty space opens a second tab, and
// the right-click menus of both take their choices.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "tests/app/ProgramMenus.h"
#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"

namespace {
using kc_app_test::ProgramRun;
using kc_app_test::WaitFor;

// The main window's content is 900 × 624 below its menu bar.
constexpr int kContentHeight = 624, kToolbarHeight = 42, kStripHeight = 20;

class ProgramTopStrips : public ::testing::Test {
protected:
  void SetUp() override {
    StartUp();
  }
  void StartUp() {
    if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
    ASSERT_TRUE(x.Ok()) << "no X display";
    // Not over the strips as the window comes up: a hovered button or tab is no "before".
    x.ParkPointer();
    ASSERT_TRUE(run.Start({}));
    // The start-up hides the main window and shows it again as it lays it out: the window
    // is looked at once every step has run.
    EXPECT_TRUE(run.WaitForStartUpEnd(30000)) << "the start-up did not reach its end";
    ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitled(run.pid, "KeldarChat v5")).has_value(); }, 20000))
        << "the main window did not show";
    // Its first paints: a slow (sanitized, loaded) run takes longer than any fixed pause.
    WaitFor([&] {
      auto img = x.Grab(*window);
      if (!img) return false;
      const int top = stripTop(*img);
      return !img->Uniform(0, top - kToolbarHeight, 240, kToolbarHeight) && !img->Uniform(0, top, 120, kStripHeight);
    }, 20000);
    // The chat log opens beside it a moment later; making its web view can hold the
    // program's loop long enough to split a double click in two.
    WaitFor([&] { return x.MappedWindowTitled(run.pid, "Chat Log").has_value(); }, 20000);
    // The strips done painting: the test's "before" is what they show at rest.
    if (auto img = x.Grab(*window)) {
      const int top = stripTop(*img);
      kc_app_test::SteadyImage(x, *window, {0, top - kToolbarHeight, img->width, top + kStripHeight});
    }
  }
  void TearDown() override { run.Kill(); }
  std::optional<kc_test::XObserver::WindowId> rightClickMenu(kc_test::XPointer& pointer, int px, int py) {
    return kc_app_test::RightClickMenu(x, pointer, *window, px, py);
  }
  // Rows of the strip in the window: right above the room, which shows the offline splash
  // (a deep blue) until a connection is made.
  int stripTop(const kc_test::XObserver::Image& img) const {
    for (int y = 0; y < img.height; ++y) {
      const uint32_t p = img.At(img.width / 2, y);
      if ((p & 0xFF) > ((p >> 16) & 0xFF) + 40) return y - kStripHeight;
    }
    return img.height - kContentHeight + kToolbarHeight;
  }

  kc_test::XObserver x;
  ProgramRun run { "topstrips" };
  std::optional<kc_test::XObserver::WindowId> window;
};

TEST_F(ProgramTopStrips, TheToolbarAndTheFirstTabAreDrawnAndADoubleClickAddsATab) {
  auto before = x.Grab(*window);
  ASSERT_TRUE(before);
  const int top = stripTop(*before);
  EXPECT_FALSE(before->Uniform(0, top - kToolbarHeight, 240, kToolbarHeight)) << "the toolbar shows its icons";
  EXPECT_FALSE(before->Uniform(0, top, 120, kStripHeight)) << "the first tab";
  EXPECT_TRUE(before->Uniform(300, top + 2, 500, kStripHeight - 4)) << "empty strip space beside it";
  // Two clicks on the empty space, quickly: a new connection tab. The pair is timed by the
  // window system's clock, so a stall of the program's loop does not part it; a machine that
  // holds this test between its two clicks gets the pair again.
  bool added = false;
  for (int attempt = 0; attempt < 4 && !added; ++attempt) {
    ASSERT_TRUE(x.Click(*window, 600, top + 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    ASSERT_TRUE(x.Click(*window, 600, top + 10));
    added = WaitFor(
        [&] {
          auto now = x.Grab(*window);
          return now && now->Differences(*before, 100, top, 200, kStripHeight) > 50;
        },
        4000);
  }
  if (!added) before->WritePPM("/tmp/topstrips-before.ppm");
  EXPECT_TRUE(added) << "no second tab appeared beside the first";

  // A click on the first tab brings it to the front: its face loses the dimming wash.
  auto twoTabs = x.Grab(*window);
  ASSERT_TRUE(twoTabs);
  ASSERT_TRUE(x.Click(*window, 60, top + 10));
  EXPECT_TRUE(WaitFor(
      [&] {
        auto now = x.Grab(*window);
        return now && now->Differences(*twoTabs, 0, top, 80, kStripHeight) > 50;
      },
      15000))
      << "the first tab did not come to the front";

  // The pointer over "User List" (after back, forward and a separator) brightens its icon.
  auto idle = x.Grab(*window);
  ASSERT_TRUE(idle);
  // Onto the button, then a little within it: the toolkit reports moves, not the jump.
  ASSERT_TRUE(x.MoveTo(*window, 108, top - kToolbarHeight + 20));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(x.MoveTo(*window, 110, top - kToolbarHeight + 21));
  EXPECT_TRUE(WaitFor(
      [&] {
        auto now = x.Grab(*window);
        return now && now->Differences(*idle, 96, top - kToolbarHeight + 8, 26, 26) > 20;
      },
      15000))
      << "no hover on the User List button";
}
// The toolbar's own menu: "Use Small Icons" by a click redraws the toolbar with the small
// icons, "Customize Toolbar" by the keys opens the customisation window.
TEST_F(ProgramTopStrips, TheToolbarMenuTakesAClickAndAKey) {
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok()) << "the display has no XTest";
  auto before = x.Grab(*window);
  ASSERT_TRUE(before);
  const int barTop = stripTop(*before) - kToolbarHeight, barY = barTop + kToolbarHeight / 2;
  auto menu = rightClickMenu(pointer, 850, barY);
  ASSERT_TRUE(menu) << "a right-click on the toolbar opened no menu";
  int mx = 0, my = 0, mw = 0, mh = 0;
  ASSERT_TRUE(WaitFor([&] { return x.ScreenRect(*menu, mx, my, mw, mh) && mh > 40; }, 15000));
  // Its last item, below "Customize Toolbar" and a separator.
  ASSERT_TRUE(pointer.Click(*menu, mw / 2, mh - 16));
  x.ParkPointer();
  EXPECT_TRUE(WaitFor([&] { return x.MappedMenus().empty(); }, 15000)) << "the toolbar menu took no click";
  // The small icons' toolbar is 30 high: the tab strip comes 12 higher.
  int smallTop = 0;
  EXPECT_TRUE(WaitFor([&] {
    auto now = x.Grab(*window);
    return now && (smallTop = stripTop(*now)) == barTop + 30;
  }, 20000)) << "Use Small Icons from the toolbar menu left the toolbar as it was: the strip at " << smallTop;

  ASSERT_TRUE(rightClickMenu(pointer, 850, barY)) << "a second right-click on the toolbar opened no menu";
  pointer.TypeKey(0xff54);  // Down: "Customize Toolbar"
  pointer.TypeKey(0xff0d);  // Return
  EXPECT_TRUE(WaitFor([&] { return x.MappedWindowTitled(run.pid, "Customize Toolbar").has_value(); }, 20000))
      << "Customize Toolbar from the toolbar menu opened no customisation window";
}

// The tab strip's own menu: "New Tab", chosen by the keys, opens a second tab.
TEST_F(ProgramTopStrips, TheTabStripMenuOpensANewTab) {
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok()) << "the display has no XTest";
  auto before = x.Grab(*window);
  ASSERT_TRUE(before);
  const int top = stripTop(*before);
  ASSERT_TRUE(rightClickMenu(pointer, 600, top + 10)) << "a right-click on the tab strip opened no menu";
  x.ParkPointer();
  pointer.TypeKey(0xff54);  // Down: "New Tab"
  pointer.TypeKey(0xff0d);  // Return
  EXPECT_TRUE(WaitFor([&] { return x.MappedMenus().empty(); }, 15000)) << "the tab strip menu took no key";
  EXPECT_TRUE(WaitFor([&] {
    auto now = x.Grab(*window);
    return now && now->Differences(*before, 100, top, 200, kStripHeight) > 50;
  }, 20000)) << "New Tab from the tab strip menu added no second tab";
}

// A stored toolbar of one button: a click opens its window, a second click closes it.
// Decoration Bag takes no decoration off (that is Nick Decorations'); Live Directory and
// Chat Log Archive go by their menu item's tick, where the items themselves only show.
struct OneButton {
  const char* id;     // as the stored button set names it
  const char* title;  // the start of its window's title
};

class ProgramWindowButton : public ProgramTopStrips, public ::testing::WithParamInterface<OneButton> {
protected:
  void SetUp() override {
    std::filesystem::create_directories(run.ConfigFolder());
    const std::string id = GetParam().id;
    std::ofstream(run.ConfigFolder() / "Tool Bar2", std::ios::binary) << char(id.size()) << id;
    StartUp();
  }
};

TEST_P(ProgramWindowButton, TheButtonOpensAndClosesItsWindow) {
  const std::string title = GetParam().title;
  auto img = x.Grab(*window);
  ASSERT_TRUE(img);
  const int buttonY = stripTop(*img) - kToolbarHeight + kToolbarHeight / 2;
  ASSERT_TRUE(x.Click(*window, kToolbarHeight / 2, buttonY));
  ASSERT_TRUE(WaitFor([&] { return x.MappedWindowTitleStarting(run.pid, title).has_value(); }, 15000))
      << "the button did not open " << title;
  // The main window raised, as a click on it would, so the second click lands on the button.
  ASSERT_TRUE(x.Raise(*window));
  ASSERT_TRUE(x.Click(*window, kToolbarHeight / 2, buttonY));
  EXPECT_TRUE(WaitFor([&] { return !x.MappedWindowTitleStarting(run.pid, title).has_value(); }, 15000))
      << "a second click did not close " << title;
}

INSTANTIATE_TEST_SUITE_P(Buttons, ProgramWindowButton,
                         ::testing::Values(OneButton {"decos", "Decorations"}, OneButton {"browser", "Live Directory"},
                                           OneButton {"chatarchive", "Chat Log Archive"}),
                         [](const ::testing::TestParamInfo<OneButton>& info) { return std::string(info.param.id); });
}  // namespace
