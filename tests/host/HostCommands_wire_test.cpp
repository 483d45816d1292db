// Room scripts of a room the scripted server describes, in a real session with the script
// host installed as the program installs it: the entry, chat and select handlers reach the
// server with the right bytes in both byte orders, and a room change leaves only once.
#include "tests/host/ScriptSessionTest.h"

#include "host/KeldarController.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/DoorInfo.h"

using namespace kc_test;

namespace {

constexpr int32_t kOwn = 5, kBob = 9, kRoom = 86;

std::string Text(const std::string& s) { return s + '\0'; }

std::string RoomMessage(bool little) {
  RoomDescription d;
  d.id = kRoom;
  d.name = "Lobby";
  RoomDescription::Spot door;
  door.id = 1;
  door.name = "Door";
  door.type = DoorInfo::kPassage;
  door.dest = 20;
  door.Points = {0, 0, 0, 40, 0, 40, 40, 0, 40};
  door.script =
      "ON ENTER { ROOMNAME \":\" & USERNAME & \":\" & 9 WHONAME & SAY 7 1 SETSPOTSTATE 3 UNLOCK }\n"
      "ON INCHAT { { WHOCHAT WHONAME \" heard \" & CHATSTR & SAY } CHATSTR \"ping\" == IF }\n"
      "ON LEAVE { \"bye\" SAY 30 GOTOROOM }";
  RoomDescription::Spot board = door;
  board.id = 2;
  board.name = "Board";
  board.type = DoorInfo::kNormal;
  board.dest = 0;
  board.script =
      "ON SELECT { \"line1\nline2\" SUSRMSG \"all\" GLOBALMSG \"room\nwide\" ROOMMSG \"psst\" 9 PRIVATEMSG 3 LOCK "
      "10 20 2 SETLOC 30 40 2 SETPICLOC \"hi\" 100 200 SAYAT 20 GOTOROOM }";
  RoomDescription::Spot vault = door;
  vault.id = 3;
  vault.name = "Vault";
  vault.type = DoorInfo::kLockable;
  vault.dest = 30;
  vault.state = 1;
  vault.script = "";
  d.spots = {door, board, vault};
  auto m = fw::MemoryBlock::FromString(d.Write(little));
  m.SetLittleEndian(little);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

class HostCommandsWire : public ScriptSessionTest {
protected:
  static bool has(ScriptedServer& server, const std::string& bytes) {
    return RunLoopUntil([&] { return server.Received().find(bytes) != std::string::npos; }, 10000);
  }
};

TEST_F(HostCommandsWire, RoomScriptsSpeakToTheServerInBothByteOrders) {
  for (bool little : {false, true}) {
    SCOPED_TRACE(little ? "little-endian server" : "big-endian server");
    ScriptedServer server;
    TheRoom session;
    tabs->rooms = {&session};
    connect(session, server, little);
    server.Send(Message(T("uSta"), std::string(2, '\0'), kOwn, little) + RoomMessage(little) +
                Message(T("rprs"), UserRecord(little, kBob, "Bob", 60, 70), 1, little) +
                Message(T("nprs"), UserRecord(little, kOwn, "Me", 200, 150), kOwn, little) +
                Message(T("endr"), "", 0, little));
    // The own arrival runs the entry handler: the spot answers from the room model.
    ASSERT_TRUE(has(server, Message(T("talk"), Text("Lobby:Me:Bob"), kOwn, little)));
    EXPECT_TRUE(has(server, Message(T("sSta"), Shorts(little, {kRoom, 1, 7}), kOwn, little)));
    EXPECT_TRUE(has(server, Message(T("unlo"), Shorts(little, {kRoom, 3}), 0, little)));
    ASSERT_EQ(session.door.size(), 3u);
    EXPECT_EQ(session.door[0]->state, 0) << "a spot-state request changes nothing before the echo";

    server.Send(Message(T("talk"), Text("ping"), kBob, little));
    EXPECT_TRUE(has(server, Message(T("talk"), Text("Bob heard ping"), kOwn, little)));

    // A click on the board, as the room's input hands it on.
    session.selectspot(session.door[1]);
    EXPECT_TRUE(has(server, Message(T("smsg"), Text("line1\x0bline2"), 0, little))) << "line breaks become byte 11";
    EXPECT_TRUE(has(server, Message(T("gmsg"), Text("all"), 0, little)));
    EXPECT_TRUE(has(server, Message(T("rmsg"), Text("room wide"), 0, little)));
    EXPECT_TRUE(has(server, Message(T("lock"), Shorts(little, {kRoom, 3}), 0, little)));
    EXPECT_TRUE(has(server, Message(T("coLs"), Shorts(little, {kRoom, 2, 20, 10}), 0, little)));
    EXPECT_TRUE(has(server, Message(T("pLoc"), Shorts(little, {kRoom, 2, 40, 30}), 0, little)));
    EXPECT_TRUE(has(server, Message(T("talk"), Text("@100,200 hi"), kOwn, little)));
    EXPECT_TRUE(has(server, Message(T("navR"), Shorts(little, {20}), 0, little)));
    const std::string all = server.Received();
    // The private message goes enciphered to Bob.
    fw::MemoryBlock whisperHead(16);
    whisperHead.SetLittleEndian(little);
    whisperHead.SetUInt32Value(0, T("xwis"));
    const size_t w = all.find(whisperHead.ToString().substr(0, 4));
    ASSERT_NE(w, std::string::npos);
    auto whisper = fw::MemoryBlock::FromString(all.substr(w, 16));
    whisper.SetLittleEndian(little);
    EXPECT_EQ(whisper.Int32Value(8), kOwn);
    EXPECT_EQ(whisper.Int32Value(12), kBob);
    EXPECT_EQ(all.find("psst"), std::string::npos);
    // The LEAVE handler spoke before the room change and its own GOTOROOM left nothing.
    EXPECT_LT(all.find(Message(T("talk"), Text("bye"), kOwn, little)), all.find(Message(T("navR"), Shorts(little, {20}), 0, little)));
    EXPECT_EQ(count(all, Message(T("navR"), Shorts(little, {20}), 0, little)), 1);
    EXPECT_EQ(all.find(Message(T("navR"), Shorts(little, {30}), 0, little)), std::string::npos);
    session.Destroy();
  }
}

// A stale run acts on the room shown now with the spot ids of the room left: it sends
// nothing that names a spot.
TEST_F(HostCommandsWire, AStaleRunSendsNoSpotRequests) {
  ScriptedServer server;
  TheRoom session;
  tabs->rooms = {&session};
  connect(session, server, false);
  letIn(session, server, false, kOwn);
  session.ROOMINFOid = kRoom;
  KeldarController& kc = KeldarController::Of(session);
  kc.staleRun = true;
  kc.executeScript("7 1 SETSPOTSTATE 3 UNLOCK 3 LOCK 1 2 3 SETLOC 1 2 3 SETPICLOC \"after\" SAY", false);
  kc.staleRun = false;
  ASSERT_TRUE(has(server, Message(T("talk"), Text("after"), kOwn, false)));
  const std::string all = server.Received();
  for (uint32_t type : {T("sSta"), T("unlo"), T("lock"), T("coLs"), T("pLoc")}) {
    fw::MemoryBlock t(4);
    t.SetUInt32Value(0, type);
    EXPECT_EQ(all.find(t.ToString()), std::string::npos) << t.ToString();
  }
  session.Destroy();
}

TEST_F(HostCommandsWire, SelectLeavesByAPassageAndSpotMovesWaitForTheLogOnAsTheirBuildersDo) {
  ScriptedServer server;
  TheRoom session;
  tabs->rooms = {&session};
  connect(session, server, true);
  session.ROOMINFOid = kRoom;
  KeldarController& kc = KeldarController::Of(session);
  // Connected, not yet logged on: the spot move goes through the logged-on gate, the picture
  // move is written at once.
  kc.executeScript("1 2 3 SETLOC 4 5 3 SETPICLOC", false);
  ASSERT_TRUE(has(server, Message(T("pLoc"), Shorts(true, {kRoom, 3, 5, 4}), 0, true)));
  EXPECT_EQ(server.Received().find(Message(T("coLs"), Shorts(true, {kRoom, 3, 2, 1}), 0, true)), std::string::npos);
  letIn(session, server, true, kOwn);
  session.ROOMINFOid = kRoom;
  auto passage = std::make_shared<DoorInfo>();
  passage->id = 6;
  passage->type = DoorInfo::kPassage;
  passage->dest = 44;
  passage->parentroom = &session;
  session.door.push_back(passage);
  kc.executeScript("6 SELECT 42 SELECT", false);
  EXPECT_TRUE(has(server, Message(T("navR"), Shorts(true, {44}), 0, true)));
  session.Destroy();
}

}  // namespace
