// The running program's Show Names (Ctrl+N): each press switches the room's name tags and
// repaints the room; a second press brings the room back as it was.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"

namespace kc_app_test {
namespace {

class ProgramViewToggles : public LoggedOnProgram {
protected:
  ProgramViewToggles() : LoggedOnProgram("viewtoggles") {}

  int64_t Changed(const kc_test::XObserver::Image& now, const kc_test::XObserver::Image& before) {
    // The room view without the chat bar's top, whose field shows the keyboard focus.
    Box room = RoomBox(before);
    room.bottom -= 16;
    if (now.width != before.width || now.height != before.height) return -1;
    return now.Differences(before, room.left, room.top, room.right - room.left, room.bottom - room.top);
  }
};

TEST_F(ProgramViewToggles, ShowNamesSwitchesTheTagsAndASecondPressBringsThemBack) {
  ASSERT_TRUE(FocusMainWindow());
  const auto first = x.Grab(*window);
  ASSERT_TRUE(first);
  const auto before = SteadyImage(x, *window, RoomBox(*first));
  ASSERT_TRUE(before);
  ASSERT_TRUE(x.PressKey("n", true));
  // Switched, and still switched once the room is steady with the keys let go.
  EXPECT_TRUE(WaitFor([&] {
    const auto now = x.Grab(*window);
    if (!now || Changed(*now, *before) <= 0) return false;
    const auto switched = SteadyImage(x, *window, RoomBox(*now));
    return switched && Changed(*switched, *before) > 0;
  }, 20000)) << "the room did not change";
  ASSERT_TRUE(x.PressKey("n", true));
  EXPECT_TRUE(WaitFor([&] {
    const auto now = x.Grab(*window);
    return now && Changed(*now, *before) == 0;
  }, 20000)) << "a second press did not bring the room back";
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
