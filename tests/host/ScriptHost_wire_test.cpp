// The script host in a real session on the scripted server: the user's script answers a
// chat line and greets at sign-on, and a spot's script answers a signal, all through the
// hooks InstallScriptHost puts in place.
#include "tests/host/ScriptSessionTest.h"

#include "host/KeldarController.h"
#include "props/decorations/DecorationFetcher.h"
#include "props/decorations/DecorationManager.h"
#include "room/model/DoorInfo.h"
#include "tests/support/HttpTestServer.h"

using namespace kc_test;

namespace {
std::string Big32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

class ScriptHostWire : public ScriptSessionTest {
protected:
  bool received(ScriptedServer& server, const std::string& text) {
    return RunLoopUntil([&] { return server.Received().find(text) != std::string::npos; }, 10000);
  }
};
}  // namespace

TEST_F(ScriptHostWire, TheUsersScriptAndASpotScriptAnswerOverTheWire) {
  ScriptedServer server;
  TheRoom session;
  tabs->rooms = {&session};
  KeldarController& kc = KeldarController::Of(session);
  HostHooks::Get().SetCyborgZirn(kc.parseCYBORG(
      "ON SIGNON { \"hello all\" SAY } ON INCHAT { { \"pong \" CHATSTR & SAY } CHATSTR \"ping\" == IF }"));
  connect(session, server, false);
  // The server allows the user's own script.
  server.Send(Message(T("sinf"), Big32(0x8002) + std::string(1, char(10)) + "Lighthouse", 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return session.servername == "Lighthouse"; }, 10000));
  letIn(session, server, false, 5);
  ASSERT_TRUE(received(server, "hello all")) << "SIGNON at the end of the log-on";

  std::string bob(124, '\0');
  bob[92] = 3;
  bob.replace(93, 3, "Bob");
  server.Send(Message(T("nprs"), bob, 9, false) + Message(T("talk"), std::string("ping") + '\0', 9, false));
  ASSERT_TRUE(received(server, "pong ping"));

  auto spot = std::make_shared<DoorInfo>();
  spot->id = 4;
  spot->parentroom = &session;
  spot->script = "ON SIGNAL { WHOSENT \":\" & SIGNALSTR & \":\" & ISPRIVATE & SAY }";
  session.door.push_back(spot);
  server.Send(Message(T("zrns"), Big32(5) + "lights" + '\0', 9, false));
  ASSERT_TRUE(received(server, "9:lights:1"));
  session.Destroy();
  EXPECT_EQ(kc.parentroom, nullptr) << "the tear-down reached the host";
}

// A peer's decoration offer is the program's own line, not the server's: the room's
// SERVERMSG handler, which hears (and may rewrite) what the server says, is not run for it.
TEST_F(ScriptHostWire, ADecorationOfferIsShownWithoutReachingTheRoomsServerMessageHandler) {
  ScriptedServer server;
  TheRoom session;
  tabs->rooms = {&session};
  connect(session, server, false);
  letIn(session, server, false, 5);
  auto spot = std::make_shared<DoorInfo>();
  spot->id = 4;
  spot->parentroom = &session;
  spot->script = "ON SERVERMSG { \"heard \" CHATSTR & SAY } ON SIGNAL { \"signal seen\" SAY }";
  session.door.push_back(spot);

  server.Send(Message(T("nprs"), UserRecord(false, 9, "Bob"), 9, false) +
              Message(T("blow"), Big32(0x6F666665) + "44" + '\0', 9, false) +
              Message(T("talk"), std::string("Welcome") + '\0', 0, false) +
              Message(T("zrns"), Big32(5) + "x" + '\0', 9, false));
  ASSERT_TRUE(received(server, "signal seen"));
  EXPECT_TRUE(logged("*** Bob has offered you their nick decoration. Type ~acceptdeco to save it."));
  EXPECT_NE(server.Received().find("heard Welcome"), std::string::npos) << "the server's own line is heard";
  EXPECT_EQ(server.Received().find("heard Bob"), std::string::npos);
  EXPECT_EQ(session.pendingOfferDecoID, 44);
  session.Destroy();
}

// A decoration the room's web service fails to look up is told in the room's chat log only
// once the tick counter is past 300,000 ticks: the notices' one window starts at 0.
TEST_F(ScriptHostWire, TheDecorationServicesFailureIsToldOnlyPastThreeHundredThousandTicks) {
  HttpTestServer web([](const HttpRequest&) { return HttpReply::Full(503, ""); });
  ScriptedServer server;
  TheRoom session;
  tabs->rooms = {&session};
  DecorationManager::ResetForTests();
  DecorationManager::ShownRoom = [&session] { return session.mDecoLink; };
  int64_t ticks = 0;
  DecorationManager::Ticks = [&ticks] { return ticks; };
  connect(session, server, false);
  server.Send(Message(T("HTTP"), web.BaseURL() + "/" + '\0', 0, false));
  letIn(session, server, false, 5);
  server.Send(Message(T("nprs"), UserRecord(false, 9, "Bob"), 9, false));
  struct Case {
    int64_t at;
    const char* id;
    int told;  // lines in the chat log so far
  } cases[] = {{100, "4242", 0}, {300000, "4343", 0}, {300001, "4444", 1}};
  for (const Case& c : cases) {
    ticks = c.at;
    const size_t asked = web.RequestCount();
    server.Send(Message(T("blow"), "deco" + std::string(c.id) + '\0', 9, false));
    ASSERT_TRUE(RunLoopUntil([&] {
      return web.RequestCount() > asked && DecorationManager::mFetcher && DecorationManager::mFetcher->mode == "idle";
    }, 10000)) << c.id;
    EXPECT_EQ(countLines("Decoration server returned status 503"), c.told) << "at tick " << c.at;
  }
  session.Destroy();
  DecorationManager::ResetForTests();
}
