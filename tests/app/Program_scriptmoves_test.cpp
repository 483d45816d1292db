// The real program moved by a room's NETGOTO between two scripted servers. A connection that
// has said goodbye carries nothing more, whatever the left room's scripts still want to say
// through the goodbye's wait, and the tab logs on at its new address and runs the next
// room's scripts there.
#include <gtest/gtest.h>

#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramRoomKit.h"

namespace {

using namespace kc_app_test;

// The room the tab moves to: its spot greets on entry, so that once it is heard the tab has
// logged on there and runs that room's scripts.
const std::string kNextRoomSpot = "ON ENTER { \"in 7\" SAY }";

class ProgramScriptMoves : public LoggedOnBesideASecondServer {
protected:
  ProgramScriptMoves() : LoggedOnBesideASecondServer("scriptmoves") { KeldarCrypt::InitializeEncryption(); }

  void SetUp() override {
    LoggedOnBesideASecondServer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WaitForStartUpToSettle();
  }
  std::string Address(const kc_test::ScriptedServer& at) const {
    return &at == &server ? "keldar://testbed.invalid:" + std::to_string(server.Port()) + "/1"
                          : "keldar://second.invalid:" + std::to_string(second.Port()) + "/7";
  }
  kc_test::ScriptedServer& Other(const kc_test::ScriptedServer& at) { return &at == &server ? second : server; }
  static std::string Enter(int16_t id, const std::vector<std::string>& scripts) {
    return RoomWithSpots(id, "Room" + std::to_string(id), scripts) +
           Message(T("nprs"), Occupant(kVisitorId, kVisitorX, kVisitorY, "Visitor"), kVisitorId, false) +
           Message(T("nprs"), Occupant(kOwnId, 650, 420, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false);
  }
  static std::string Line(const std::string& text) { return Message(T("talk"), text + '\0', kVisitorId, false); }
  static bool Heard(kc_test::ScriptedServer& at, const std::string& text, int ms = 30000) {
    return at.WaitForText(Message(T("talk"), text + '\0', kOwnId, false), 0, ms);
  }
  // The next connection to `to` is taken, logged on and shown room 7.
  void ServeNextConnection(kc_test::ScriptedServer& to) {
    if (to.Accepted() > 0) to.NextConnection();
    to.Send(kc_test::Opening(false));
    to.WaitForReceived(140);
    to.Send(Welcome(kOwnId, RoomWithSpots(7, "Room7", {kNextRoomSpot}) +
                                Message(T("nprs"), Occupant(kOwnId, 650, 420, "Me"), kOwnId, false)));
  }
  // The messages the connection carried after its goodbye, by type.
  static std::string AfterGoodbye(const std::string& received) {
    std::string out;
    bool said = false;
    for (const auto& m : kc_test::SplitMessages(received, false, 140)) {
      if (said) out += "[" + m.type + "] ";
      said = said || m.type == "bye ";
    }
    return said ? out : "(no goodbye)";
  }
};

// The left room goes on wanting to talk through the goodbye's wait: a spot that answers each
// line the server sends (as the echo of its own would be), and one whose alarm speaks every
// tick. The old connection carries nothing after its 'bye '; the tab logs on at the other
// server and that room's script speaks there.
TEST_F(ProgramScriptMoves, NothingIsSentOnAConnectionAfterItsGoodbye) {
  struct Case {
    const char* name;
    const char* talker;  // the left room's spot that goes on talking
    int lines;           // the server's lines sent after "away", one a few milliseconds
  } cases[] = {
      {"a spot answering every line", "ON INCHAT { { \"re \" CHATSTR & SAY } CHATSTR \"away\" != IF }", 400},
      {"a spot's alarm every tick", "ON ENTER { 1 3 SETALARM } ON ALARM { \"tick\" SAY 1 3 SETALARM }", 0},
  };
  kc_test::ScriptedServer* at = &server;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kc_test::ScriptedServer& to = Other(*at);
    at->Send(Enter(5, {"ON INCHAT { { \"" + Address(to) + "\" NETGOTO } CHATSTR \"away\" == IF }", c.talker}));
    if (c.lines == 0) {
      ASSERT_TRUE(Heard(*at, "tick")) << "the alarm did not speak";
    }
    ServeNextConnection(to);
    std::string stream = Line("away");
    for (int i = 0; i < c.lines; ++i) stream += Line("line " + std::to_string(i));
    at->Send(stream, c.lines > 0 ? stream.size() / 100 : 0, c.lines > 0 ? 5 : 0);
    ASSERT_TRUE(Heard(to, "in 7")) << "the tab did not log on at its new address and run its room there";
    ASSERT_TRUE(at->WaitForPeerClose()) << "the old connection stayed open";
    EXPECT_EQ(AfterGoodbye(at->Received()), "") << "sent on the old connection after its goodbye";
    at = &to;
  }
}

}  // namespace
