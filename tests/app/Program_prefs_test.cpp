// The running program's preferences window: the toolbar's Options button brings it up at
// its full width with "Close" inside it, and "Close" takes it away.
#include <gtest/gtest.h>

#include <optional>

#include "tests/app/ProgramRun.h"
#include "tests/support/XObserver.h"

namespace {
using kc_app_test::ProgramRun;
using kc_app_test::WaitFor;

// The toolbar's 42 rows end with the Options button at their right edge; under them the
// tab strip's 20, then the room, which shows the offline splash (a deep blue).
constexpr int kToolbarHeight = 42, kStripHeight = 20;

int toolbarTopOf(const kc_test::XObserver::Image& img) {
  for (int y = 0; y < img.height; ++y) {
    const uint32_t p = img.At(img.width / 2, y);
    if ((p & 0xFF) > ((p >> 16) & 0xFF) + 40) return y - kStripHeight - kToolbarHeight;
  }
  return -1;
}

TEST(ProgramPrefs, TheToolbarsOptionsButtonOpensTheWindowAndCloseTakesItAway) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  x.ParkPointer();
  ProgramRun run {"prefs"};
  ASSERT_TRUE(run.Start({}));
  EXPECT_TRUE(run.WaitForStartUpEnd(30000));
  std::optional<kc_test::XObserver::WindowId> main;
  ASSERT_TRUE(WaitFor([&] { return (main = x.MappedWindowTitled(run.pid, "KeldarChat v5")).has_value(); }, 20000));
  // The toolbar drawn: its right end shows the Options icon, not the bare gradient.
  std::optional<kc_test::XObserver::Image> img;
  int toolbarTop = -1;
  ASSERT_TRUE(WaitFor([&] {
    img = x.Grab(*main);
    if (!img || (toolbarTop = toolbarTopOf(*img)) < 0) return false;
    return !img->Uniform(img->width - 42, toolbarTop, 42, kToolbarHeight);
  }, 20000));

  std::optional<kc_test::XObserver::WindowId> prefs;
  // A click while the program is still busy with its start-up may be lost: click again
  // until the window shows.
  ASSERT_TRUE(WaitFor([&] {
    x.Click(*main, img->width - 22, toolbarTop + kToolbarHeight / 2);
    return WaitFor([&] { return (prefs = x.MappedWindowTitled(run.pid, "KeldarChat Options")).has_value(); }, 3000);
  }, 30000)) << "no preferences window came up";

  std::optional<kc_test::XObserver::Image> shot;
  ASSERT_TRUE(WaitFor([&] { return (shot = x.Grab(*prefs)) && shot->width == 720; }, 10000))
      << "width " << (shot ? shot->width : -1);
  // "Close" is the accent-filled button at 626, 642, 80 x 22: its pixels are in the window.
  const int top = shot->height - 672;
  ASSERT_GE(top, 0);
  ASSERT_TRUE(WaitFor([&] {
    shot = x.Grab(*prefs);
    return shot && shot->At(626 + 4, top + 642 + 4) != shot->At(610, top + 650);
  }, 10000)) << "Close was not drawn";

  ASSERT_TRUE(x.Click(*prefs, 626 + 40, top + 642 + 11));
  EXPECT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "KeldarChat Options").has_value(); }, 15000))
      << "Close left the window up";
  run.Kill();
}

}  // namespace
