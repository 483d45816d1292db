// The running program's full screen as the desktop's keys work it: F11 asks the window
// manager for full screen and back, and Escape leaves it, each as View > Fullscreen does.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/ProgramLogon.h"
#include "tests/support/XStateRequests.h"
#include "wire/KeldarCrypt.h"

namespace {

using namespace kc_app_test;

class ProgramLooks : public LoggedOnProgram {
protected:
  ProgramLooks() : LoggedOnProgram("looks") { KeldarCrypt::InitializeEncryption(); }
};

TEST_F(ProgramLooks, F11AndEscapeLeaveFullScreenAsTheMenuItemDoes) {
  kc_test::XStateRequests wm;
  ASSERT_TRUE(wm.Ok());
  ASSERT_TRUE(FocusMainWindow());
  auto asks = [&](long action) {
    return std::count_if(wm.Received().begin(), wm.Received().end(), [&](const auto& r) {
      return r.window == *window && r.action == action && r.property == "_NET_WM_STATE_FULLSCREEN";
    });
  };
  struct Step {
    const char* key;
    long action;  // 1 asks for full screen, 0 leaves it
    int count;    // such asks so far
  };
  for (const Step& s : {Step {"F11", 1, 1}, Step {"F11", 0, 1}, Step {"F11", 1, 2}, Step {"Escape", 0, 2}}) {
    ASSERT_TRUE(x.PressKey(s.key));
    EXPECT_TRUE(WaitFor([&] { return asks(s.action) == s.count; }, 20000)) << s.key << " " << s.action;
  }
  // Out of full screen, Escape asks nothing of the window manager.
  ASSERT_TRUE(x.PressKey("F11"));
  ASSERT_TRUE(WaitFor([&] { return asks(1) == 3; }, 20000));
  ASSERT_TRUE(x.PressKey("Escape"));
  ASSERT_TRUE(WaitFor([&] { return asks(0) == 3; }, 20000));
  ASSERT_TRUE(x.PressKey("Escape"));
  ASSERT_TRUE(x.PressKey("F11"));
  ASSERT_TRUE(WaitFor([&] { return asks(1) == 4; }, 20000));
  EXPECT_EQ(asks(0), 3) << "an Escape outside full screen asked to leave it";
  CloseAndExpectCleanEnd();
}

}  // namespace
