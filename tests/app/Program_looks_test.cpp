// The running program's full screen as the desktop's keys work it: F11 asks the window
// manager for full screen and back, and Escape leaves it, each as View > Fullscreen does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramPixels.h"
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

// Brightness of a grabbed pixel.
double Lum(uint32_t rgb) { return 0.299 * ((rgb >> 16) & 255) + 0.587 * ((rgb >> 8) & 255) + 0.114 * (rgb & 255); }

// The column runs of the toolbar row y that differ from the toolbar behind them (the
// leftmost pixel of the row): one run per icon, gaps inside an icon bridged.
std::vector<std::pair<int, int>> IconRuns(const kc_test::XObserver::Image& image, int top, int bottom) {
  std::vector<bool> inked(size_t(image.width), false);
  for (int y = top; y < bottom; ++y) {
    const double ground = Lum(image.At(0, y));
    for (int x = 0; x < image.width; ++x)
      if (std::abs(Lum(image.At(x, y)) - ground) > 40) inked[size_t(x)] = true;
  }
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < image.width; ++x) {
    if (!inked[size_t(x)]) continue;
    if (!runs.empty() && x - runs.back().second <= 6) runs.back().second = x + 1;
    else runs.push_back({x, x + 1});
  }
  // Separators are one or two pixels wide.
  runs.erase(std::remove_if(runs.begin(), runs.end(), [](auto r) { return r.second - r.first < 10; }), runs.end());
  return runs;
}

TEST_F(ProgramLooks, TheListAndSoundsIconsStandOutOnTheDarkToolbar) {
  ASSERT_TRUE(FocusMainWindow());
  // The toolbar's icons lie in these rows, under the menu bar.
  constexpr int kTop = 32, kBottom = 56;
  auto classic = x.Grab(*window);
  ASSERT_TRUE(classic);
  // Back, Forward, then User List, Room List, the browser and Sounds.
  const auto runs = IconRuns(*classic, kTop, kBottom);
  ASSERT_GE(runs.size(), 6u);
  ASSERT_TRUE(x.TypeText("~darkmode on") && x.PressKey("Return"));
  std::optional<kc_test::XObserver::Image> dark;
  ASSERT_TRUE(WaitFor([&] { return (dark = x.Grab(*window)) && Lum(dark->At(2, kTop)) < 96; }, 20000))
      << "the toolbar did not turn dark";
  dark = SteadyImage(x, *window, {0, 0, dark->width, kBottom});
  ASSERT_TRUE(dark);
  const struct {
    const char* name;
    size_t run;
  } icons[] = {{"User List", 2}, {"Room List", 3}, {"Sounds", 5}};
  // How many of the icon's pixels stand out from the toolbar beside it.
  auto standingOut = [](const kc_test::XObserver::Image& image, int from, int to) {
    int n = 0;
    for (int y = kTop; y < kBottom; ++y) {
      const double ground = Lum(image.At(std::max(from - 3, 0), y));
      for (int px = from; px < to; ++px) n += std::abs(Lum(image.At(px, y)) - ground) > 60;
    }
    return n;
  };
  for (const auto& icon : icons) {
    const auto [from, to] = runs[icon.run];
    const int before = standingOut(*classic, from, to), after = standingOut(*dark, from, to);
    EXPECT_GT(before, 50) << icon.name;
    EXPECT_GE(after * 10, before * 7) << icon.name << " fades into the dark toolbar: " << after << " of " << before;
  }
  CloseAndExpectCleanEnd();
}

}  // namespace
