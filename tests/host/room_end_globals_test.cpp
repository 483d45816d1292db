// The end of a room in a real session with the script host installed as the program
// installs it: the globals left holding the integer 0 go, others stay, and one that a
// waiting script still holds keeps what that script writes to it later.
#include "tests/host/ScriptSessionTest.h"

#include "host/KeldarController.h"
#include "tests/host/SpotScriptsRoom.h"

using namespace kc_test;

namespace {

constexpr int32_t kOwn = 5, kRoom = 86;

// A room whose spot counts its ROOMLOAD events in the global D and, selected, leaves an
// alarm in its handler's context, holding the global H, that writes H once the room has
// ended again (the server repeats the end of the room it is in).
const char kSpotScript[] =
    "ON ROOMLOAD { D GLOBAL D 1 + D = }\n"
    "ON SELECT { H GLOBAL 0 H = { { 5 H = } { W 1 TIMEREXEC } D GLOBAL D 2 == IFELSE } W = W 1 TIMEREXEC }";

class RoomEndGlobals : public ScriptSessionTest {};

TEST_F(RoomEndGlobals, TheEndOfARoomDropsTheGlobalsHoldingZeroThatNoScriptHolds) {
  ScriptedServer server;
  TheRoom session;
  tabs->rooms = {&session};
  connect(session, server, false);
  server.Send(Message(T("uSta"), std::string(2, '\0'), kOwn, false) + SpotScriptsRoom(false, kRoom, {kSpotScript}) +
              Message(T("nprs"), UserRecord(false, kOwn, "Me", 200, 150), kOwn, false) + Message(T("endr"), "", 0, false));
  KeldarController& kc = KeldarController::Of(session);
  ASSERT_TRUE(kc.scriptManager);
  auto& globals = kc.scriptManager->globalVariableStore->variables;
  ASSERT_TRUE(RunLoopUntil([&] { return globals.count("D") == 1; }, 20000)) << "the room's ROOMLOAD ran " << session.door.size() << " " << session.ROOMINFOid << " " << globals.size();

  kc.executeScript("ZERO GLOBAL 0 ZERO = TEXT GLOBAL \"0\" TEXT = ONE GLOBAL 1 ONE =", false);
  ASSERT_EQ(session.door.size(), 1u);
  session.selectspot(session.door[0]);
  ASSERT_EQ(kc.scriptManager->alarms.size(), 1u);
  ASSERT_EQ(globals.count("ZERO"), 1u);
  server.Send(Message(T("endr"), "", 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return globals.count("ZERO") == 0; }, 20000)) << "the zero went at the end of the room";
  EXPECT_EQ(globals.count("TEXT"), 1u) << "a text \"0\" is no integer 0";
  EXPECT_EQ(globals.count("ONE"), 1u);
  ASSERT_TRUE(RunLoopUntil([&] { return globals.count("H") && globals.at("H")->value()->toString() == "5"; }, 20000))
      << "the waiting script's write reaches the global of the name ";
  kc.executeScript("H GLOBAL H ITOA SAY", false);
  EXPECT_TRUE(RunLoopUntil([&] { return server.Received().find(Message(T("talk"), std::string("5") + '\0', kOwn, false)) != std::string::npos; }, 20000));
  session.Destroy();
}

}  // namespace
