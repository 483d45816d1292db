// The real main window with the chat bar the program installs, logged on to a scripted
// server: when the server brings the user into another room, the status line shows the
// whisper status again: a door's hint from the room left goes, and a whisper that goes on
// is named there.
#include "tests/mainwindow/MainWindowFixture.h"

#include "mainwindow/chatbar/ChatBarInstall.h"
#include "tests/app/ProgramRoomMessages.h"

namespace kc_test {
namespace {

using kc_app_test::Big16;
using kc_app_test::Big32;
using kc_app_test::BareRoomMessage;
using kc_app_test::Occupant;

constexpr int32_t kOwnId = 5, kVisitorId = 31;

class RoomArrivalSideTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    InstallChatBar();
    Pref::chatBarCompact = true;
  }
  void TearDown() override {
    UninstallChatBar();
    MainWindowTest::TearDown();
  }
  // The server's messages that bring the user into the room, with the visitor there.
  static std::string Arrival(int64_t id, const std::string& name) {
    return BareRoomMessage(id, name) + Message(T("nprs"), Occupant(kVisitorId, 300, 300, "Visitor"), kVisitorId, false) +
           Message(T("nprs"), Occupant(kOwnId, 200, 200, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false);
  }
  ScriptedServer server;
};

TEST_F(RoomArrivalSideTest, ArrivingInTheNextRoomShowsTheWhisperStatusInPlaceOfTheLastRoomsHint) {
  auto room = w->currentroom;
  DialShownTab(server, false);
  server.Send(Message(T("uSta"), Big16(0), kOwnId, false) +
              Message(T("sinf"), Big32(0) + char(4) + "Test", 0, false) + Arrival(5, "Hall"));
  ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin && room->ROOMINFOid == 5 && room->getUser(kVisitorId); }, 20000));
  struct Case {
    const char* what;
    bool whispering;
    int64_t next;
    const char* status;  // the status line once in the next room
  } cases[] = {{"no whisper", false, 6, ""}, {"whispering to the visitor", true, 7, "Whispering to: Visitor"}};
  for (const auto& c : cases) {
    if (c.whispering) room->AddWhisperUser(kVisitorId, "Visitor");
    // The pointer rests on a door of this room: its hint is shown.
    RoomModelHooks::Current().SetStatusHint(*room, "Door to Garden");
    ASSERT_EQ(w->StatusMsg(), "Door to Garden") << c.what;
    server.Send(Arrival(c.next, "Room " + std::to_string(c.next)));
    ASSERT_TRUE(RunLoopUntil([&] { return room->ROOMINFOid == c.next && room->getUser(kOwnId); }, 20000)) << c.what;
    RunPendingCalls();
    EXPECT_EQ(w->StatusMsg(), c.status) << c.what;
    EXPECT_EQ(w->StatusBandText(), "") << c.what << ": the hint stays on the room";
  }
}

}  // namespace
}  // namespace kc_test
