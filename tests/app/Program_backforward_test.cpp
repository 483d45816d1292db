// The running program's Go Back (Ctrl+[) and Go Forward (Ctrl+]) walk the tab's rooms as the
// server's room descriptions recorded them: a room reached by a move is not recorded, so the
// rooms after the position stay; a second move before the first room has come is refused.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"

namespace kc_app_test {
namespace {

class ProgramBackForward : public LoggedOnProgram {
protected:
  ProgramBackForward() : LoggedOnProgram("backforward") {}

  // The room ids of the navigation requests the server got, in order.
  std::vector<std::string> RoomsAsked() {
    std::vector<std::string> out;
    for (auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == "navR" && m.body.size() >= 2) out.push_back(m.body.substr(0, 2));
    return out;
  }
  size_t TalkLines() {
    size_t n = 0;
    for (auto& m : kc_test::SplitMessages(server.Received(), false, 140)) n += m.type == "xtlk";
    return n;
  }
  // The server puts the user into a room, and the main window shows it.
  void Enter(int64_t id, const std::string& name) {
    server.Send(BareRoomMessage(id, name) + Message(T("nprs"), Occupant(kOwnId, 300, 300, "Me"), kOwnId, false) +
                Message(T("endr"), "", 0, false));
    ASSERT_TRUE(WaitFor([&] { return x.MappedWindowTitleStarting(run.pid, "Testbed - " + name).has_value(); }, 20000))
        << name << " was not shown";
  }
  // A move by its shortcut; the server's requests until there are `count` of them.
  std::vector<std::string> Move(bool back, size_t count) {
    EXPECT_TRUE(x.FocusSteadily(*window));
    EXPECT_TRUE(x.PressKey(back ? "bracketleft" : "bracketright", true));
    WaitFor([&] { return RoomsAsked().size() >= count; }, 20000);
    return RoomsAsked();
  }
};

TEST_F(ProgramBackForward, MovesWalkTheRecordedRoomsAndKeepTheRoomsAhead) {
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(RoomsAsked().empty());
  Enter(2, "Garden");
  Enter(3, "Cellar");
  EXPECT_EQ(Move(true, 1), (std::vector<std::string> {Big16(2)}));
  // Garden has not come yet: this move is refused and leaves the position on Garden. The
  // line typed after it reaches the server once the program has taken the key.
  ASSERT_TRUE(x.PressKey("bracketleft", true));
  ASSERT_TRUE(x.TypeText("x") && x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return TalkLines() == 1; }, 20000)) << "the typed line did not go out";
  Enter(2, "Garden");
  EXPECT_EQ(Move(true, 2), (std::vector<std::string> {Big16(2), Big16(1)}))
      << "a refused move would have left the position for Garden\n" << ReadText(run.SessionLog());
  Enter(1, "Lobby");
  EXPECT_EQ(Move(false, 3), (std::vector<std::string> {Big16(2), Big16(1), Big16(2)}));
  Enter(2, "Garden");
  EXPECT_EQ(Move(false, 4), (std::vector<std::string> {Big16(2), Big16(1), Big16(2), Big16(3)}))
      << "the rooms after the position went when a room reached by a move was recorded";
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
