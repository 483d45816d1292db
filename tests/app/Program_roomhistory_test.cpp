// The running program's History menu lists each room the user has entered, newest first:
// after Lobby and then Garden, the menu's last entry is Lobby, and choosing it asks the
// server for room 1 again. Its Go Back steps back after a Home whose server is not found and
// the entry that connects the tab to its server again.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"

namespace kc_app_test {
namespace {

class ProgramRoomHistory : public LoggedOnProgram {
protected:
  ProgramRoomHistory() : LoggedOnProgram("roomhistory") {
    // The home server answers no one.
    kdnsExtra = ",\"" + Pref::kDefaultHomeServer + "\":\"127.0.0.1:1\"";
  }
  std::string Ring() const { return ReadText(run.SessionLog().parent_path() / "crashring.log"); }
  // History is the bar's fourth menu: opened from the keyboard, these keys, then Return.
  void ChooseInHistory(const std::vector<std::string>& keys) {
    ASSERT_TRUE(x.FocusSteadily(*window));
    ASSERT_TRUE(x.PressKey("F10"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(x.PressKey("Right"));
    for (const auto& k : keys) ASSERT_TRUE(x.PressKey(k));
    ASSERT_TRUE(x.PressKey("Return"));
  }
  void GoBackAfterAFailedHomeAndAnEntry(bool gardenFirst);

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
  ChooseInHistory({"Up"});
  ASSERT_TRUE(WaitFor([&] { return !RoomsAsked(from).empty(); }, 20000))
      << "the History menu asked for no room\n" << ReadText(run.SessionLog());
  EXPECT_EQ(RoomsAsked(from).front(), Big16(1)) << "the last entry is the first room entered";
  CloseAndExpectCleanEnd();
}

// Home, whose server cannot be reached, then the History entry of the first room, which
// connects the tab to its server again, with a room change before or after them: the menu's
// Go Back asks that server for the room before the one shown.
void ProgramRoomHistory::GoBackAfterAFailedHomeAndAnEntry(bool gardenFirst) {
  ASSERT_TRUE(FocusMainWindow());
  const auto enterGarden = [&] {
    server.Send(BareRoomMessage(2, "Garden") + Message(T("nprs"), Occupant(kOwnId, 300, 300, "Me"), kOwnId, false) +
                Message(T("endr"), "", 0, false));
    ASSERT_TRUE(WaitFor([&] { return x.MappedWindowTitleStarting(run.pid, "Testbed - Garden").has_value(); }, 20000))
        << "the second room was not shown";
  };
  if (gardenFirst) enterGarden();
  // Home: the keys pass over the items that are disabled.
  ChooseInHistory(gardenFirst ? std::vector<std::string> {"Down", "Down"} : std::vector<std::string> {"Down"});
  ASSERT_TRUE(server.WaitForPeerClose()) << "Home did not leave the server\n" << Ring();
  server.NextConnection();
  server.Send(kc_test::Opening(false));
  server.WaitForReceived(140);
  server.Send(Message(T("uSta"), Big16(0), kOwnId, false) +
              Message(T("sinf"), Big32(0) + static_cast<char>(7) + "Testbed", 0, false) + LobbyMessage() +
              Message(T("nprs"), Occupant(kOwnId, 650, 420, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitleStarting(run.pid, "Testbed - ").has_value(); }, 20000))
      << "Home left the room shown\n" << Ring();
  ChooseInHistory({"Up"});
  ASSERT_TRUE(WaitFor([&] { return server.Accepted() >= 2 && server.ReceivedSize() >= 140; }, 30000))
      << "the entry did not connect again\n" << Ring();
  ASSERT_TRUE(WaitFor([&] { return (window = MainWindowShowingLobby()).has_value(); }, 20000))
      << "the lobby did not come back\n" << Ring();
  if (!gardenFirst) enterGarden();
  ChooseInHistory({"Down"});
  EXPECT_TRUE(WaitFor([&] { return !RoomsAsked(0).empty(); }, 20000)) << "Go Back asked for no room\n" << Ring();
  if (!RoomsAsked(0).empty()) {
    EXPECT_EQ(RoomsAsked(0).front(), Big16(gardenFirst ? 2 : 1));
  }
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramRoomHistory, GoBackAfterARoomChangeAFailedHomeAndAnEntryOfTheFirstServer) {
  GoBackAfterAFailedHomeAndAnEntry(true);
}
TEST_F(ProgramRoomHistory, GoBackAfterAFailedHomeAnEntryOfTheFirstServerAndARoomChange) {
  GoBackAfterAFailedHomeAndAnEntry(false);
}

}  // namespace
}  // namespace kc_app_test
