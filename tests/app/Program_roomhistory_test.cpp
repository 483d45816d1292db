// The running program's History menu lists each room the user has entered, newest first:
// after Lobby and then Garden, the menu's last entry is Lobby, and choosing it asks the
// server for room 1 again.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"

namespace kc_app_test {
namespace {

class ProgramRoomHistory : public LoggedOnProgram {
protected:
  ProgramRoomHistory() : LoggedOnProgram("roomhistory") {}

  // The room ids of the navigation requests the server got after the first `skip` of them.
  std::vector<std::string> RoomsAsked(size_t skip) {
    std::vector<std::string> out;
    for (auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == "navR" && m.body.size() >= 2) out.push_back(m.body.substr(0, 2));
    out.erase(out.begin(), out.begin() + std::min(skip, out.size()));
    return out;
  }
};

TEST_F(ProgramRoomHistory, TheRoomsEnteredAreListedAndTheOldestLeadsBack) {
  ASSERT_TRUE(FocusMainWindow());
  server.Send(BareRoomMessage(2, "Garden") + Message(T("nprs"), Occupant(kOwnId, 300, 300, "Me"), kOwnId, false) +
              Message(T("endr"), "", 0, false));
  ASSERT_TRUE(WaitFor([&] { return x.MappedWindowTitleStarting(run.pid, "Testbed - Garden").has_value(); }, 20000))
      << "the second room was not shown";
  const size_t from = RoomsAsked(0).size();
  // History is the bar's fourth menu; Up from its top selects the last entry.
  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.PressKey("F10"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(x.PressKey("Right"));
  ASSERT_TRUE(x.PressKey("Up") && x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return !RoomsAsked(from).empty(); }, 20000))
      << "the History menu asked for no room\n" << ReadText(run.SessionLog());
  EXPECT_EQ(RoomsAsked(from).front(), Big16(1)) << "the last entry is the first room entered";
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
