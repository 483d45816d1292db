// The running program's "~xt listtest" chat command, typed into the chat field through the
// X server's test extension: each use maps one more themed list demo window, drawn.
#include <gtest/gtest.h>

#include <thread>

#include "tests/app/ProgramLogon.h"

namespace {

using namespace kc_app_test;

class ProgramListTest : public LoggedOnProgram {
protected:
  ProgramListTest() : LoggedOnProgram("listtest") {}

  std::vector<kc_test::XObserver::WindowId> DemoWindows() {
    std::vector<kc_test::XObserver::WindowId> out;
    for (auto w : x.WindowsOf(run.pid))
      if (x.IsMapped(w) && x.Title(w) == "ThemedList test") out.push_back(w);
    return out;
  }
};

TEST_F(ProgramListTest, EachListTestCommandOpensAnotherDemoWindow) {
  WaitForStartUpToSettle();
  for (size_t n = 1; n <= 2; ++n) {
    // The demo window shown by the last command took the focus when it came up.
    ASSERT_TRUE(x.FocusSteadily(*window)) << "the main window did not keep the keyboard focus";
    ASSERT_TRUE(x.TypeText("~xt listtest")) << "the display has no XTest";
    ASSERT_TRUE(x.PressKey("Return"));
    ASSERT_TRUE(WaitFor([&] { return DemoWindows().size() == n; }, 15000))
        << DemoWindows().size() << " demo windows after " << n << " commands";
  }
  EXPECT_TRUE(server.Received().find("listtest") == std::string::npos) << "a command never goes out as talk";
  // Both open at the same place; the one on top shows its rows.
  auto drawn = [&] {
    for (auto w : DemoWindows()) {
      const auto shot = x.Grab(w);
      if (shot && !shot->Uniform(0, 0, shot->width, shot->height)) return true;
    }
    return false;
  };
  EXPECT_TRUE(WaitFor(drawn, 15000)) << "no demo window shows anything";
  for (auto w : DemoWindows()) x.SendDelete(w);
  EXPECT_TRUE(WaitFor([&] { return DemoWindows().empty(); }, 15000));
  CloseAndExpectCleanEnd();
}

}  // namespace
