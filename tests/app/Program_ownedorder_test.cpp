// The windows the main window owns keep their order among themselves when it comes to the
// front, under a window manager and without one: Options, opened after the chat log the
// start-up restored, stays over the log when the main window is clicked and Ctrl+P brings
// the Prop Bag up.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramOptions.h"
#include "tests/app/ProgramWindowPlace.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XPointer.h"
#include "tests/support/XStacking.h"

namespace kc_app_test {
namespace {

using WindowId = kc_test::XObserver::WindowId;

class ProgramOwnedOrder : public LoggedOnProgram, public ::testing::WithParamInterface<bool> {
protected:
  ProgramOwnedOrder() : LoggedOnProgram("ownedorder") {}
  void SetUp() override {
    ASSERT_EQ(kc_test::StartWindowManagerIf(GetParam(), wm), "");
    LoggedOnProgram::SetUp();
  }
  // The window manager's stacking when one runs, else the display's own.
  bool Above(WindowId upper, WindowId lower) {
    return GetParam() ? kc_test::StacksAbove(upper, lower) : kc_test::TreeStacksAbove(upper, lower);
  }
  std::string Stacking(WindowId main, WindowId log, WindowId prefs, WindowId bag) {
    std::string out = "; stacked, bottom first:";
    for (auto w : GetParam() ? kc_test::ClientStacking() : kc_test::TreeStacking())
      if (x.IsMapped(w))
        out += w == main ? " main" : w == log ? " Chat Log" : w == prefs ? " Options" : w == bag ? " Prop Bag" : " other";
    return out;
  }
  std::optional<kc_test::WindowManagerRun> wm;
};

TEST_P(ProgramOwnedOrder, TheMainWindowBroughtToTheFrontKeepsItsWindowsInTheirOrder) {
  ASSERT_TRUE(FocusMainWindow());
  const auto log = x.MappedWindowTitled(run.pid, "Chat Log");
  ASSERT_TRUE(log) << "the start-up restored no chat log";
  const auto prefs = clickOptions(x, run, window);
  ASSERT_TRUE(prefs) << "Options did not open";
  // The program makes its windows the main window's own within a second or so.
  ASSERT_TRUE(WaitFor([&] { return x.TransientFor(*prefs) == *window && x.TransientFor(*log) == *window; }, 20000))
      << "Options and the chat log are not the main window's own";
  ASSERT_TRUE(WaitFor([&] { return Above(*prefs, *log); }, 20000))
      << "Options did not open over the chat log" << Stacking(*window, *log, *prefs, 0);
  // The main window clicked where it shows past its windows (its left edge, the chat bar's
  // height above its bottom), as a person brings it to the front, then Ctrl+P.
  const auto main = StillPlace(x, *window);
  ASSERT_TRUE(main);
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok());
  std::optional<WindowId> bag;
  ASSERT_TRUE(WaitFor([&] {
    if (!pointer.Click(*window, 4, main->h - 20) || !x.FocusSteadily(*window, 15000, 150) || !x.PressKey("p", true))
      return false;
    return WaitFor([&] { return (bag = x.MappedWindowTitled(run.pid, "Prop Bag")).has_value(); }, 8000);
  }, 40000)) << "Ctrl+P opened no Prop Bag";
  ASSERT_TRUE(WaitFor([&] { return Above(*bag, *window); }, 20000))
      << "the bag is not over the main window" << Stacking(*window, *log, *prefs, *bag);
  StillPlace(x, *bag);
  EXPECT_TRUE(Above(*prefs, *log)) << "the chat log came over Options" << Stacking(*window, *log, *prefs, *bag);
  EXPECT_TRUE(Above(*log, *window) && Above(*prefs, *window))
      << "the main window lies over its own windows" << Stacking(*window, *log, *prefs, *bag);
  run.Kill();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ProgramOwnedOrder, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "UnderOpenbox" : "WithoutWindowManager"; });

}  // namespace
}  // namespace kc_app_test
