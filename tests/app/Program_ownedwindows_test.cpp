// The running program's windows stay owned by the main window however often they are
// opened: the script editor, opened with Ctrl+E and closed by its close box again and
// again, names the main window as its owner each time, also when its new native window
// takes the place in memory of one closed before.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"

namespace {

using namespace kc_app_test;

class ProgramOwnedWindows : public LoggedOnProgram {
protected:
  ProgramOwnedWindows() : LoggedOnProgram("ownedwindows") {}
};

TEST_F(ProgramOwnedWindows, AReopenedWindowBelongsToTheMainWindowEachTime) {
  ASSERT_TRUE(FocusMainWindow()) << "the main window did not keep the keyboard focus";
  for (int round = 1; round <= 8; ++round) {
    ASSERT_TRUE(x.FocusSteadily(*window)) << "round " << round;
    ASSERT_TRUE(x.PressKey("e", true));
    std::optional<kc_test::XObserver::WindowId> editor;
    ASSERT_TRUE(WaitFor([&] { return (editor = x.MappedWindowTitled(run.pid, "Cyborg.txt")).has_value(); }, 15000))
        << "Ctrl+E mapped no editor in round " << round;
    EXPECT_TRUE(WaitFor([&] { return x.TransientFor(*editor) == *window; }, 5000))
        << "the editor opened in round " << round << " does not belong to the main window";
    ASSERT_TRUE(x.SendDelete(*editor));
    ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "Cyborg.txt"); }, 15000))
        << "the editor did not close in round " << round;
  }
  CloseAndExpectCleanEnd();
}

}  // namespace
