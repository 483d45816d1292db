// The running program's animation cache manager, opened from Options as a person opens it:
// a drag on the edge between two of its list's headings moves the edge.
#include <gtest/gtest.h>

#include <optional>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"
#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramWindowPlace.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XPointer.h"

namespace {

using kc_app_test::WaitFor;
using WindowId = kc_test::XObserver::WindowId;

class ProgramCacheManager : public kc_app_test::LoggedOnProgram {
protected:
  ProgramCacheManager() : LoggedOnProgram("cachemanager") {}
  kc_test::XPointer pointer;

  // Edit > Options, the Performance row (the tenth, rows 28 high) and its Manage... button
  // at 420, 540 of the pane, which stands at 155, 12 (Options opens wider).
  std::optional<WindowId> OpenManager() {
    std::optional<WindowId> prefs;
    WaitFor([&] {
      if (!kc_app_test::ChooseFromMenuBar(x, *window, 1, -1, 0)) return false;
      return WaitFor([&] { return (prefs = x.MappedWindowTitled(run.pid, "KeldarChat Options")).has_value(); }, 8000);
    }, 40000);
    int ox = 0, oy = 0, ow = 0, oh = 0;
    if (!prefs || !WaitFor([&] { return x.ScreenRect(*prefs, ox, oy, ow, oh) && ow >= 720; }, 10000)) return std::nullopt;
    const int top = oh - 638, wider = ow - 720;
    std::optional<WindowId> shown;
    WaitFor([&] {
      x.Click(*prefs, 50, top + 9 * 28 + 14);
      x.Click(*prefs, wider + 155 + 420 + 60, top + 12 + 540 + 11);
      return WaitFor([&] { return (shown = x.MappedWindowTitled(run.pid, "Animation Cache Manager")).has_value(); }, 3000);
    }, 30000);
    return shown;
  }
};

// The list (16, 78, 608 wide) shows its headings in a row as high as a row (20): the edge
// after "Keldar" is the first rule right of the heading's middle.
std::optional<int> EdgeAfterFirstHeading(const kc_test::XObserver::Image& image) {
  constexpr int y = 78 + 10, from = 16 + 120;
  const uint32_t ground = image.At(from, y);
  for (int x = from; x < 16 + 560; ++x)
    if (image.At(x, y) != ground) return x;
  return std::nullopt;
}

TEST_F(ProgramCacheManager, ADragOnAHeadingEdgeMovesIt) {
  ASSERT_TRUE(FocusMainWindow());
  const auto manager = OpenManager();
  ASSERT_TRUE(manager) << "Performance > Manage... brought no cache manager";
  ASSERT_TRUE(x.Raise(*manager));
  const kc_app_test::Box heading {16, 78, 16 + 608, 78 + 20};
  std::optional<int> before, after;
  ASSERT_TRUE(WaitFor([&] {
    const auto image = kc_app_test::SteadyImage(x, *manager, heading);
    return image && (before = EdgeAfterFirstHeading(*image)).has_value();
  }, 20000)) << "no heading edge drawn";
  ASSERT_TRUE(pointer.Drag(*manager, *before, 78 + 10, *before - 150, 78 + 10));
  EXPECT_TRUE(WaitFor([&] {
    const auto image = kc_app_test::SteadyImage(x, *manager, heading);
    return image && (after = EdgeAfterFirstHeading(*image)) && *after < *before - 100;
  }, 20000)) << "the edge stands at " << (after ? *after : -1) << ", was " << *before;
  run.Kill();
}

// With no animation cached, its total line holds the longer hint to visit rooms: the box
// opens as wide as that line needs, as wide as it can be narrowed to (it is at least that
// wide), with a window manager and without.
class ProgramCacheManagerWidth : public ProgramCacheManager, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    if (GetParam()) {
      wm.emplace();
      ASSERT_EQ(wm->Failure(), "");
    }
    ProgramCacheManager::SetUp();
  }
  std::optional<kc_test::WindowManagerRun> wm;
};

TEST_P(ProgramCacheManagerWidth, ItOpensAsWideAsItsTotalLineNeeds) {
  ASSERT_TRUE(FocusMainWindow());
  const auto manager = OpenManager();
  ASSERT_TRUE(manager) << "Performance > Manage... brought no cache manager";
  const auto opened = kc_app_test::StillPlace(x, *manager);
  ASSERT_TRUE(opened);
  ASSERT_TRUE(x.Resize(*manager, 1, 1));
  std::optional<kc_app_test::ScreenPlace> least;
  ASSERT_TRUE(WaitFor([&] { return (least = kc_app_test::StillPlace(x, *manager)) && least->h < opened->h; }, 20000))
      << "it never came down from its opening size";
  EXPECT_GE(opened->w, least->w) << "it opened " << opened->w << " wide, narrower than its line lets it be";
  run.Kill();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ProgramCacheManagerWidth, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "UnderOpenbox" : "WithoutWindowManager"; });

}  // namespace
