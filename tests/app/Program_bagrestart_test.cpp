// The Prop Bag open when the program was quit with Ctrl+W comes back at the next start in
// front of the main window, with a window manager and without: a bag restored under the
// main window looks closed, and the first Ctrl+P, which closes the open bag, then seems to
// open nothing. Ctrl+P then closes it and one more Ctrl+P shows it again.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/Pref.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramPixels.h"
#include "tests/support/WindowManagerRun.h"

namespace kc_app_test {
namespace bagrestart {
namespace {

using WindowId = kc_test::XObserver::WindowId;

class ProgramBagRestart : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
    ASSERT_TRUE(x.Ok()) << "no X display";
    if (GetParam()) {
      wm.emplace();
      ASSERT_EQ(wm->Failure(), "");
    }
  }

  // Started, its main window found and through the start-up, with the keyboard focus when
  // asked: the test's focus raises the main window from outside, over what the program put in
  // front of it, so the start whose stacking is looked at is not given it.
  std::optional<WindowId> Start(bool focus = true) {
    run.exitStatus.reset();
    if (!run.Start({"keldar://testbed.invalid:9/1"})) return std::nullopt;
    std::optional<WindowId> main;
    WaitFor([&] { return (main = x.MappedWindowTitleStarting(run.pid, "KeldarChat v5")).has_value(); }, 20000);
    if (!main) return std::nullopt;
    run.WaitForStartUpEnd(20000);
    if (focus && !x.FocusSteadily(*main, 15000, 150)) return std::nullopt;
    return main;
  }

  // The bag's grab as the screen shows it: a part another window covers comes back black,
  // which the bag's light panels and buttons are not.
  bool ShowsInFront(WindowId bag) {
    const auto image = x.Grab(bag);
    if (!image || image->pixels.empty()) return false;
    size_t black = 0;
    for (uint32_t px : image->pixels) black += px == 0;
    return black * 10 < image->pixels.size();
  }

  std::optional<WindowId> Bag() { return x.MappedWindowTitled(run.pid, "Prop Bag"); }

  kc_test::XObserver x;
  std::optional<kc_test::WindowManagerRun> wm;
  ProgramRun run {"bagrestart"};
};

TEST_P(ProgramBagRestart, TheBagLeftOpenAtTheQuitComesBackInFrontAndCtrlPTogglesIt) {
  auto main = Start();
  ASSERT_TRUE(main) << "no main window";
  ASSERT_TRUE(x.PressKey("p", true));
  ASSERT_TRUE(WaitFor([&] { return Bag().has_value(); }, 20000)) << "Ctrl+P showed no bag";
  ASSERT_TRUE(x.FocusSteadily(*main, 15000, 150));
  ASSERT_TRUE(x.PressKey("w", true));
  ASSERT_TRUE(run.WaitForExit(20000)) << "the program did not end within 20 s of Ctrl+W";
  WithProfilePrefs(run, [] {
    Pref::LoadSavePrefs(true);
    ASSERT_TRUE(Pref::MenuChecked("OptionsPropWindow")) << "the quit did not keep the bag's mark";
  });

  main = Start(false);
  ASSERT_TRUE(main) << "no main window at the second start";
  std::optional<WindowId> bag;
  EXPECT_TRUE(WaitFor([&] { return (bag = Bag()) && ShowsInFront(*bag); }, 20000))
      << (bag ? "the bag restored at the start lies under another window" : "no bag restored at the start");
  ASSERT_TRUE(bag);
  ASSERT_TRUE(x.FocusSteadily(*main, 15000, 150));
  ASSERT_TRUE(x.PressKey("p", true));
  EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*bag); }, 20000)) << "Ctrl+P left the bag shown";
  ASSERT_TRUE(x.FocusSteadily(*main, 15000, 150));
  ASSERT_TRUE(x.PressKey("p", true));
  EXPECT_TRUE(WaitFor([&] { return (bag = Bag()) && ShowsInFront(*bag); }, 20000)) << "one more Ctrl+P showed no bag";
  run.Kill();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ProgramBagRestart, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "UnderOpenbox" : "WithoutWindowManager"; });

}  // namespace
}  // namespace bagrestart
}  // namespace kc_app_test
