// Where the running program's windows open when nothing chose a place for them: over the
// window they belong to and whole on the screen, not in the screen's corner, with or
// without a window manager.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/app/TestFiles.h"

#include "tests/app/ProgramOptions.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/XObserver.h"

namespace {
using kc_app_test::ProgramRun;
using kc_app_test::WaitFor;

struct Rect {
  int x { 0 }, y { 0 }, w { 0 }, h { 0 };
};

std::optional<Rect> rectOf(kc_test::XObserver& x, kc_test::XObserver::WindowId w) {
  Rect r;
  if (!x.ScreenRect(w, r.x, r.y, r.w, r.h)) return std::nullopt;
  return r;
}

// Starts the program and opens the preferences window from the toolbar's Options button.
bool startWithOptions(kc_test::XObserver& x, ProgramRun& run, std::optional<kc_test::XObserver::WindowId>& main,
                      std::optional<kc_test::XObserver::WindowId>& prefs) {
  if (!run.Start({}) || !run.WaitForStartUpEnd(30000)) return false;
  if (!WaitFor([&] { return (main = x.MappedWindowTitled(run.pid, "KeldarChat v5")).has_value(); }, 20000)) return false;
  return (prefs = kc_app_test::clickOptions(x, run, main)).has_value();
}

TEST(ProgramPlacement, OptionsOpensOverTheMainWindowAndWholeOnTheScreen) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  x.ParkPointer();
  ProgramRun run {"placement"};
  std::optional<kc_test::XObserver::WindowId> main, prefs;
  ASSERT_TRUE(startWithOptions(x, run, main, prefs));
  int sw = 0, sh = 0;
  ASSERT_TRUE(x.ScreenSize(sw, sh));
  // The window widens its pane list as it opens: its centre is over the main window's once
  // it stands at its full width, and it is whole on the screen.
  std::optional<Rect> m, p;
  const bool over = WaitFor([&] {
    m = rectOf(x, *main);
    p = rectOf(x, *prefs);
    if (!m || !p || p->w < 720) return false;
    const int cx = p->x + p->w / 2, mcx = m->x + m->w / 2, cy = p->y + p->h / 2;
    return std::abs(cx - mcx) <= 2 && cy > m->y && cy < m->y + m->h && p->x >= 0 && p->y >= 0 &&
           p->x + p->w <= sw && p->y + p->h <= sh;
  }, 10000);
  ASSERT_TRUE(m && p);
  EXPECT_TRUE(over) << "options at " << p->x << "," << p->y << " " << p->w << "x" << p->h << ", main at " << m->x
                    << "," << m->y << " " << m->w << "x" << m->h << " on " << sw << "x" << sh;
  run.Kill();
}

// A window the desktop destroys (a window manager's forced close) is forgotten cleanly: no
// toolkit warning, and the same item opens it whole again.
TEST(ProgramPlacement, AWindowDestroyedFromOutsideOpensWholeAgain) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  x.ParkPointer();
  ProgramRun run {"destroyed"};
  run.stderrFile = run.profile / "stderr.txt";
  std::optional<kc_test::XObserver::WindowId> main, prefs;
  ASSERT_TRUE(startWithOptions(x, run, main, prefs));
  std::optional<kc_test::XObserver::Image> shot;
  ASSERT_TRUE(WaitFor([&] { return (shot = x.Grab(*prefs)) && shot->width >= 720; }, 10000));
  const int width = shot->width, height = shot->height;
  const std::string before = kc_app_test::ReadText(run.stderrFile);

  ASSERT_TRUE(x.Destroy(*prefs));
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "KeldarChat Options").has_value(); }, 10000));
  ASSERT_FALSE(run.WaitForExit(0)) << "the program ended:\n" << kc_app_test::ReadText(run.stderrFile).substr(before.size());
  auto again = kc_app_test::clickOptions(x, run, main);
  ASSERT_TRUE(again) << "the item did not open the window again";
  EXPECT_TRUE(WaitFor([&] { return (shot = x.Grab(*again)) && shot->width == width && shot->height == height; }, 10000))
      << "reopened at " << (shot ? shot->width : -1) << "x" << (shot ? shot->height : -1) << ", first at " << width
      << "x" << height;
  // The program still answers, and said nothing of the lost window.
  ASSERT_TRUE(WaitFor([&] { return x.MappedWindowTitled(run.pid, "KeldarChat v5").has_value(); }, 10000));
  const std::string said = kc_app_test::ReadText(run.stderrFile).substr(before.size());
  for (const char* level : {"WARNING", "CRITICAL"})
    EXPECT_EQ(said.find(level), std::string::npos) << said;
  run.Kill();
}

}  // namespace
