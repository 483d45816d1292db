// The running program's Smiley Faces, a window that is not resizable, keeps its size under a
// window manager and without one: a profile that stored a larger size opens it at its own in
// the stored place, a resize from outside leaves it so, larger or smaller, and it reopens at
// that size after its close.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/Pref.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramWindowPlace.h"
#include "tests/support/WindowManagerRun.h"

namespace kc_app_test {
namespace {

using WindowId = kc_test::XObserver::WindowId;

class ProgramFixedSize : public LoggedOnProgram, public ::testing::WithParamInterface<bool> {
protected:
  ProgramFixedSize() : LoggedOnProgram("fixedsize") {
    // As a run before the mend left it: enlarged from outside, then closed (top, left, height, width).
    WithProfilePrefs(run, [] {
      Pref::smileywinXY = {120, 140, 500, 400};
      Pref::LoadSavePrefs(false);
    });
  }
  void SetUp() override {
    if (GetParam()) {
      wm.emplace();
      ASSERT_EQ(wm->Failure(), "");
    }
    LoggedOnProgram::SetUp();
  }
  // Ctrl+Shift+F until the window is up (a key typed while the program is busy can be lost).
  std::optional<WindowId> Open() {
    std::optional<WindowId> shown;
    WaitFor([&] {
      if (!x.FocusSteadily(*window, 15000, 150) || !x.PressKey("f", true, true)) return false;
      return WaitFor([&] { return (shown = x.MappedWindowTitled(run.pid, "Smiley Faces")).has_value(); }, 8000);
    }, 40000);
    return shown;
  }
  // Its size once the program has answered a ping sent after it, and the size holds still.
  std::optional<ScreenPlace> Settled(WindowId w) {
    const auto pongs = [&] {
      size_t n = 0;
      for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140)) n += m.type == "pong";
      return n;
    };
    const size_t before = pongs();
    server.Send(Message(T("ping"), "", 0, false));
    if (!WaitFor([&] { return pongs() > before; }, 20000)) return std::nullopt;
    return StillPlace(x, w);
  }
  static std::string Size(const std::optional<ScreenPlace>& r) {
    return r ? std::to_string(r->w) + "x" + std::to_string(r->h) : std::string("gone");
  }
  std::optional<kc_test::WindowManagerRun> wm;
};

TEST_P(ProgramFixedSize, SmileyFacesKeepsItsSize) {
  ASSERT_TRUE(FocusMainWindow());
  auto smileys = Open();
  ASSERT_TRUE(smileys) << "Ctrl+Shift+F opened no Smiley Faces";
  const auto first = Settled(*smileys);
  ASSERT_TRUE(first);
  // Its 204 x 314 content, and a menu bar above it where the window has one.
  EXPECT_EQ(first->w, 204) << "opened at " << Size(first) << ", the stored size 400x500";
  EXPECT_GE(first->h, 314);
  EXPECT_LT(first->h, 400) << "opened at " << Size(first) << ", the stored size 400x500";
  EXPECT_NEAR(first->x, 140, 2) << "the stored place (a window manager may add a border)";
  // Sized from outside, as a person pulls a frame or a tool asks the window system, then
  // closed and opened again: its close stores its size, which the opening must not take.
  ASSERT_TRUE(x.Resize(*smileys, 400, 500));
  EXPECT_EQ(Size(Settled(*smileys)), Size(first)) << "enlarged from outside";
  ASSERT_TRUE(x.SendDelete(*smileys));
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*smileys); }, 20000)) << "it did not close";
  smileys = Open();
  ASSERT_TRUE(smileys) << "it did not open again";
  EXPECT_EQ(Size(Settled(*smileys)), Size(first)) << "reopened";
  ASSERT_TRUE(x.Resize(*smileys, 1, 1));
  EXPECT_EQ(Size(Settled(*smileys)), Size(first)) << "made smaller from outside";
  CloseAndExpectCleanEnd();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ProgramFixedSize, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "UnderOpenbox" : "WithoutWindowManager"; });

}  // namespace
}  // namespace kc_app_test
