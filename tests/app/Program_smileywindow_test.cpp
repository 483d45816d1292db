// The running program's smiley window: its menu key brings it up, a face button and a
// drag through the colour grid reach the scripted server as face and colour messages.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

#include "tests/app/ProgramLogon.h"
#include "tests/support/XPointer.h"

namespace {

using namespace kc_app_test;

class ProgramSmileyWindow : public LoggedOnProgram {
protected:
  ProgramSmileyWindow() : LoggedOnProgram("smileywindow") {}
};

TEST_F(ProgramSmileyWindow, FacesAndColoursChosenThereReachTheServer) {
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(x.PressKey("f", true, true)) << "Ctrl+Shift+F";
  std::optional<kc_test::XObserver::WindowId> smileys;
  ASSERT_TRUE(WaitFor([&] { return (smileys = x.MappedWindowTitled(run.pid, "Smiley Faces")).has_value(); }, 20000))
      << "no smiley window came up";
  std::optional<kc_test::XObserver::Image> image;
  ASSERT_TRUE(WaitFor([&] { return (image = x.Grab(*smileys)) && !image->Uniform(2, 2, 50, 50); }, 10000))
      << "the face buttons were not drawn";
  // Whatever sits above the window's own content (a menu bar) shifts the controls down: the
  // colour grid's black frame, 154 below the content's top, shows by how much. The window may
  // still be placed or sized after it maps, so the reading counts once two readings a moment
  // apart agree, the window's place on the screen included.
  int top = -1;
  auto reading = [&]() -> std::optional<std::array<int, 5>> {
    int sx = 0, sy = 0, sw = 0, sh = 0;
    if (!x.ScreenRect(*smileys, sx, sy, sw, sh) || !(image = x.Grab(*smileys))) return std::nullopt;
    for (int y = 154; y < image->height; ++y)
      if (image->At(58 + 69, y) == 0x000000) return std::array<int, 5> {sx, sy, sw, sh, y - 154};
    return std::nullopt;
  };
  EXPECT_TRUE(WaitFor([&] {
    const auto first = reading();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto second = reading();
    if (!first || first != second) return false;
    top = (*first)[4];
    return true;
  }, 10000));
  ASSERT_GE(top, 0) << "no colour grid drawn";

  // The user stands with face 3: face 0's button sends face 0.
  ASSERT_TRUE(x.Click(*smileys, 27, top + 27));
  ASSERT_TRUE(WaitFor([&] { return !Shorts("usrF").empty(); }, 15000)) << "no face message reached the server";
  EXPECT_EQ(Shorts("usrF"), std::vector<int>{0});

  // The user's colour is 5: a drag from cell 3 into cell 4 sends 3, then 4, once each.
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok());
  ASSERT_TRUE(pointer.Drag(*smileys, 58 + 60, top + 154 + 10, 58 + 80, top + 154 + 12));
  ASSERT_TRUE(WaitFor([&] { return Shorts("usrC").size() >= 2; }, 15000)) << "colour messages: " << Shorts("usrC").size();
  EXPECT_EQ(Shorts("usrC"), (std::vector<int>{3, 4}));
  CloseAndExpectCleanEnd();
}

}  // namespace
