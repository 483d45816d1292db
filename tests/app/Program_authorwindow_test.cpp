// The real program's authoring window under a window manager (openbox, started for the
// test), as a person's desktop has one: Operator > Door Info opens it on the selected spot.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"
#include "tests/app/ProgramRoomPlace.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XFrameHints.h"
#include "tests/support/XPointer.h"

namespace kc_app_test {
namespace {

using WindowId = kc_test::XObserver::WindowId;

class ProgramAuthorWindowManaged : public LoggedOnProgram {
protected:
  ProgramAuthorWindowManaged() : LoggedOnProgram("authorwindow") {
    ownStatus = 0x2001;  // an operator
    serverFlags = 64;    // operators may author here
  }
  void SetUp() override {
    ASSERT_EQ(wm.Failure(), "");
    LoggedOnProgram::SetUp();
  }
  kc_test::WindowManagerRun wm;
  kc_test::XPointer pointer;
  RoomPlace place;
};

// The window opens on the spot page each time, mapped by the manager at the page's size,
// which its size limits then hold: the frame can make it neither wider nor taller.
// The spot opener hides the window it has just made and shows it again once filled: a
// withdrawal sent while the manager is still taking the new window in can reach it after
// it has mapped the window, and the manager then takes the window off the screen for good
// while the program counts it as shown. No withdrawal goes out while the window comes up.
TEST_F(ProgramAuthorWindowManaged, DoorInfoOpensTheAuthorWindowOnTheScreen) {
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(place.Locate(pointer, *window, server)) << "a click on the room floor sent no position to the server";
  server.Send(LobbySaveWithDoor());
  ASSERT_TRUE(x.FocusSteadily(*window));
  pointer.TypeChord({0xffe3, 0xffe1, 0x61});  // Ctrl+Shift+A: authoring on
  ASSERT_TRUE(x.WatchWithdrawals());

  const RoomPoint onSpot = place.OnScreen(335, 215);  // off its anchor
  auto doorInfo = [&] { return ChooseFromMenuBar(x, *window, 6, 5); };  // Operator > Door Info...
  std::optional<WindowId> author;
  // The spot selected by a click (again while the save or the chord may not have been
  // taken yet).
  for (int attempt = 0; attempt < 3 && !author; ++attempt) {
    pointer.Click(*window, onSpot.x, onSpot.y);
    ASSERT_TRUE(doorInfo()) << "the main window's menu bar did not open";
    WaitFor([&] { return (author = x.MappedWindowTitled(run.pid, "Author")).has_value(); }, 5000);
  }
  ASSERT_TRUE(author) << "Door Info opened no authoring window";
  for (int round = 0; round < 5; ++round) {
    if (round > 0) {
      ASSERT_TRUE(doorInfo()) << "round " << round;
      ASSERT_TRUE(WaitFor([&] { return (author = x.MappedWindowTitled(run.pid, "Author")).has_value(); }, 15000))
          << "round " << round << ": the authoring window is not on the screen";
    }
    EXPECT_TRUE(WaitFor([&] {
      const auto image = x.Grab(*author);
      return image && image->width == 300 && image->height == 413 && x.AllowedActions(*author).has_value() &&
             x.IsMapped(*author);
    }, 15000)) << "round " << round << ": the spot page is not shown at its size by the window manager";
    std::optional<kc_test::SizeLimits> limits;
    EXPECT_TRUE(WaitFor([&] {
      return (limits = kc_test::SizeLimitsOf(*author)) && limits->minWidth == 300 && limits->maxWidth == 300 &&
             limits->minHeight == 413 && limits->maxHeight == 413;
    }, 10000)) << "round " << round << ": limits " << (limits ? limits->minWidth : 0) << " x "
               << (limits ? limits->minHeight : 0) << " to " << (limits ? limits->maxWidth : 0) << " x "
               << (limits ? limits->maxHeight : 0);
    EXPECT_EQ(x.WithdrawalsOf(*author), 0) << "round " << round << ": withdrawn while it came up";
    ASSERT_TRUE(x.SendDelete(*author));
    ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "Author"); }, 15000)) << "round " << round;
  }
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
