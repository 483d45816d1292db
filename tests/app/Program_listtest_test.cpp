// The running program's "~xt listtest" chat command, typed into the chat field through the
// X server's test extension: each use maps one more themed list demo window, drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "tests/app/ProgramLogon.h"
#include "tests/support/WindowManagerRun.h"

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
  // The one on top shows its rows.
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

// Under a window manager each demo window opens where that one puts a new window: three
// commands give three windows in three places, none over another's place.
class ProgramListTestPlaces : public ProgramListTest {
protected:
  void SetUp() override {
    ASSERT_EQ(wm.Failure(), "");
    ProgramListTest::SetUp();
  }
  kc_test::WindowManagerRun wm;
};

TEST_F(ProgramListTestPlaces, TheWindowManagerPlacesEachDemoWindow) {
  WaitForStartUpToSettle();
  std::vector<std::pair<int, int>> places;
  for (size_t n = 1; n <= 3; ++n) {
    ASSERT_TRUE(x.FocusSteadily(*window)) << "the main window did not keep the keyboard focus";
    ASSERT_TRUE(x.TypeText("~xt listtest")) << "the display has no XTest";
    ASSERT_TRUE(x.PressKey("Return"));
    ASSERT_TRUE(WaitFor([&] { return DemoWindows().size() == n; }, 15000))
        << DemoWindows().size() << " demo windows after " << n << " commands";
  }
  // Framed by the window manager, and standing still.
  const auto windows = DemoWindows();
  for (auto w : windows) {
    ASSERT_TRUE(WaitFor([&] { return x.AllowedActions(w).has_value(); }, 20000));
    int px = 0, py = 0, pw = 0, ph = 0, same = 0;
    std::pair<int, int> last {-1, -1};
    ASSERT_TRUE(WaitFor([&] {
      if (!x.ScreenRect(w, px, py, pw, ph)) return false;
      same = std::make_pair(px, py) == last ? same + 1 : 0;
      last = {px, py};
      return same >= 5;
    }, 20000));
    places.push_back(last);
  }
  std::sort(places.begin(), places.end());
  EXPECT_EQ(std::unique(places.begin(), places.end()), places.end()) << "two demo windows stand at one place";
  for (auto w : windows) x.SendDelete(w);
  EXPECT_TRUE(WaitFor([&] { return DemoWindows().empty(); }, 15000));
  CloseAndExpectCleanEnd();
}

}  // namespace
