// The running program under a window manager (openbox, started for the test): a modal
// dialog stays in front of every window of the program while it is up. A click on another
// of its windows, which the dialog keeps from taking input, does not bury the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"
#include "tests/app/ProgramOptions.h"
#include "tests/app/ProgramWindowPlace.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XPointer.h"
#include "tests/support/XStacking.h"

namespace kc_app_test {
namespace {

using WindowId = kc_test::XObserver::WindowId;

constexpr int kHelp = 6, kAbout = 1;  // Help on the menu bar of a user who is no operator; its item by the Downs

class ProgramModalFront : public LoggedOnProgram {
protected:
  ProgramModalFront() : LoggedOnProgram("modalfront") {}
  void SetUp() override {
    ASSERT_EQ(wm.Failure(), "");
    ASSERT_TRUE(pointer.Ok());
    LoggedOnProgram::SetUp();
  }
  // A point of the window's content that no window stacked above it covers, frames counted.
  std::optional<std::pair<int, int>> BarePoint(WindowId w) {
    const auto a = PlaceOf(x, w);
    if (!a) return std::nullopt;
    const auto order = kc_test::ClientStacking();
    auto it = std::find(order.begin(), order.end(), w);
    if (it == order.end()) return std::nullopt;
    std::vector<ScreenPlace> above;
    for (++it; it != order.end(); ++it)
      if (const auto r = PlaceOf(x, *it); r && x.IsMapped(*it)) above.push_back(*r);
    constexpr int frame = 30;
    for (int py = 10; py < a->h - 10; py += 20)
      for (int px = 10; px < a->w - 10; px += 20) {
        const int sx = a->x + px, sy = a->y + py;
        const bool covered = std::any_of(above.begin(), above.end(), [&](const ScreenPlace& b) {
          return sx >= b.x - frame && sx < b.x + b.w + frame && sy >= b.y - frame && sy < b.y + b.h + frame;
        });
        if (!covered) return std::pair {px, py};
      }
    return std::nullopt;
  }
  // The stacking, bottom first, with the main window, Options and the dialog named.
  static std::string Stacking(WindowId main, WindowId prefs, WindowId dialog) {
    std::string out = "; stacked, bottom first:";
    for (auto w : kc_test::ClientStacking())
      out += w == main ? " main" : w == prefs ? " Options" : w == dialog ? " dialog" : " other";
    return out;
  }
  kc_test::WindowManagerRun wm;
  kc_test::XPointer pointer;
};

// Options open beside the main window, and About opened from the main window's Help menu:
// a click on Options brings Options to the front, and About stays over it, now belonging to
// Options; the dialog is still the one that closes.
TEST_F(ProgramModalFront, AClickOnAnotherWindowLeavesTheModalDialogInFront) {
  ASSERT_TRUE(FocusMainWindow());
  const auto prefs = clickOptions(x, run, window);
  ASSERT_TRUE(prefs) << "Options did not open";
  // Options at the screen's right edge, the main window at its left: part of Options stays
  // bare to click on beside the dialog.
  int sw = 0, sh = 0;
  ASSERT_TRUE(x.ScreenSize(sw, sh));
  const auto options = StillPlace(x, *prefs);
  ASSERT_TRUE(options);
  ASSERT_TRUE(x.Move(*window, 0, 0));
  ASSERT_TRUE(x.Move(*prefs, sw - options->w - 10, 40));
  StillPlace(x, *window);
  StillPlace(x, *prefs);
  // A click on the main window's title bar, left of Options, brings it to the front: About
  // then belongs to the main window, which Options lies beside. Once Options is one of the
  // main window's own windows, which it keeps above itself once a second, the main window
  // cannot come over it: then About is opened as it stands.
  const auto ownedByMain = [&] { return x.TransientFor(*prefs) == *window; };
  ASSERT_TRUE(WaitFor([&] {
    if (ownedByMain()) return true;
    const auto main = PlaceOf(x, *window), moved = PlaceOf(x, *prefs);
    if (!main || !moved) return false;
    pointer.Click(*window, std::min(main->w / 3, moved->x - 60 - main->x), -8);
    return WaitFor([&] { return kc_test::StacksAbove(*window, *prefs) || ownedByMain(); }, 2000);
  }, 20000)) << "the main window did not come over Options" << Stacking(*window, *prefs, 0);
  ASSERT_TRUE(x.FocusSteadily(*window)) << "the main window took no keyboard" << Stacking(*window, *prefs, 0);
  std::optional<WindowId> about;
  ASSERT_TRUE(WaitFor([&] {
    if (!ChooseFromMenuBar(x, *window, kHelp, kAbout)) return false;
    return WaitFor([&] { return (about = x.MappedWindowTitled(run.pid, "About KeldarChat")).has_value(); }, 8000);
  }, 40000)) << "Help > About opened no window";
  ASSERT_TRUE(WaitFor([&] { return kc_test::StacksAbove(*about, *window); }, 20000)) << "About is not over the main window";
  StillPlace(x, *about);
  const auto bare = BarePoint(*prefs);
  ASSERT_TRUE(bare) << "About covers all of Options";
  ASSERT_TRUE(pointer.Click(*prefs, bare->first, bare->second));
  // Options comes over the main window as the window manager raises it, and About over it.
  const auto inFront = [&] { return kc_test::StacksAbove(*prefs, *window) && kc_test::StacksAbove(*about, *prefs); };
  EXPECT_TRUE(WaitFor(inFront, 20000)) << "Options lies over About, or the click did not raise Options" << Stacking(*window, *prefs, *about);
  EXPECT_EQ(x.TransientFor(*about), *prefs) << "About does not belong to the window in front";
  EXPECT_TRUE(WaitFor([&] { return x.HasFocus(*about); }, 20000)) << "the keyboard did not go back to About";
  // Once the program has answered what came after the click, still so.
  StillPlace(x, *about);
  EXPECT_TRUE(inFront());
  ASSERT_TRUE(x.SendDelete(*about));
  EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*about); }, 20000)) << "About did not close";
  run.Kill();
}

}  // namespace
}  // namespace kc_app_test
