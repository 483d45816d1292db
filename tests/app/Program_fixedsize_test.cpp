// The running program's windows that are not resizable and store their size as they close
// keep their size, under a window manager and without one: sized from outside, larger or
// smaller, they stay at it, and they reopen at it after their close. Smiley Faces, from a
// profile that stored a larger size, opens at its own size in the stored place.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "core/Pref.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramWindowPlace.h"
#include "tests/support/WindowManagerRun.h"

namespace kc_app_test {
namespace {

using WindowId = kc_test::XObserver::WindowId;

struct Case {
  const char* title;
  int chatBarButton;  // brought up by the chat bar's button this far from the right; -1: Ctrl+Shift+F
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.title; }

const Case kCases[] = {
    {"Smiley Faces", -1},
    {"Emoji", 0},
    {"Translate outgoing message", 1},
};

class ProgramFixedSize : public LoggedOnProgram, public ::testing::WithParamInterface<std::tuple<Case, bool>> {
protected:
  ProgramFixedSize() : LoggedOnProgram("fixedsize") {
    // As a run before the mend left it: enlarged from outside, then closed (top, left, height, width).
    if (std::get<0>(GetParam()).chatBarButton < 0) WithProfilePrefs(run, [] {
      Pref::smileywinXY = {120, 140, 500, 400};
      Pref::LoadSavePrefs(false);
    });
  }
  void SetUp() override {
    ASSERT_EQ(kc_test::StartWindowManagerIf(std::get<1>(GetParam()), wm), "");
    LoggedOnProgram::SetUp();
  }
  // Its key or button again until the window is up (a key typed or a click given while the
  // program is busy can be lost).
  std::optional<WindowId> Open(const Case& c) {
    std::optional<WindowId> shown;
    WaitFor([&] {
      if (!x.FocusSteadily(*window, 15000, 150)) return false;
      if (c.chatBarButton < 0) {
        if (!x.PressKey("f", true, true)) return false;
      } else {
        const auto image = x.Grab(*window);
        const auto at = image ? ChatBarButtonMiddle(*image, c.chatBarButton) : std::nullopt;
        if (!at || !x.Click(*window, at->first, at->second)) return false;
      }
      return WaitFor([&] { return (shown = x.MappedWindowTitled(run.pid, c.title)).has_value(); }, 8000);
    }, 40000);
    return shown;
  }
  static std::string Size(const std::optional<ScreenPlace>& r) {
    return r ? std::to_string(r->w) + "x" + std::to_string(r->h) : std::string("gone");
  }
  std::optional<kc_test::WindowManagerRun> wm;
};

TEST_P(ProgramFixedSize, ItKeepsItsSize) {
  const Case& c = std::get<0>(GetParam());
  ASSERT_TRUE(FocusMainWindow());
  auto shown = Open(c);
  ASSERT_TRUE(shown) << "nothing opened " << c.title;
  const auto first = Settled(*shown);
  ASSERT_TRUE(first);
  if (c.chatBarButton < 0) {
    // Its 204 x 314 content, and a menu bar above it where the window has one.
    EXPECT_EQ(first->w, 204) << "opened at " << Size(first) << ", the stored size 400x500";
    EXPECT_GE(first->h, 314);
    EXPECT_LT(first->h, 354) << "opened at " << Size(first) << ", the stored size 400x500";
    EXPECT_NEAR(first->x, 140, 2) << "the stored place (a window manager may add a border)";
  }
  // Sized from outside, as a person pulls a frame or a tool asks the window system, then
  // closed and opened again: its close stores its size, which the opening must not take.
  ASSERT_TRUE(x.Resize(*shown, first->w + 200, first->h + 200));
  EXPECT_EQ(Size(Settled(*shown)), Size(first)) << "enlarged from outside";
  ASSERT_TRUE(x.SendDelete(*shown));
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*shown); }, 20000)) << "it did not close";
  shown = Open(c);
  ASSERT_TRUE(shown) << "it did not open again";
  EXPECT_EQ(Size(Settled(*shown)), Size(first)) << "reopened";
  ASSERT_TRUE(x.Resize(*shown, 1, 1));
  EXPECT_EQ(Size(Settled(*shown)), Size(first)) << "made smaller from outside";
  CloseAndExpectCleanEnd();
}

INSTANTIATE_TEST_SUITE_P(Windows, ProgramFixedSize, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                           std::string name;
                           for (const char* p = std::get<0>(info.param).title; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name + (std::get<1>(info.param) ? "UnderOpenbox" : "WithoutWindowManager");
                         });

}  // namespace
}  // namespace kc_app_test
