#include <gtest/gtest.h>

#include "core/Globals.h"
#include "tests/room/TheRoomFixture.h"
#include "tests/support/TcpTimers.h"

namespace kc_test {
namespace {

// After the log-on the session asks for the user and room lists: 140 + 12 + 12 bytes.
constexpr size_t kAfterLogOn = 164;

TEST_F(SessionTest, IdleSessionPingsAndAnswersTheServersPing) {
  for (bool little : {false, true}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    prefs->settings.keepAliveMs = 150;
    ScriptedServer server;
    TheRoom session;
    connect(session, server, little);
    letIn(session, server, little, 1234);
    ASSERT_TRUE(server.WaitForBytes(kAfterLogOn + 12));
    const std::string ping = server.Received().substr(kAfterLogOn, 12);
    EXPECT_EQ(ping.substr(0, 4), little ? "gnip" : "ping");
    EXPECT_EQ(block(ping, little).Int32Value(4), 0);
    EXPECT_EQ(block(ping, little).Int32Value(8), 1234);
    if (little) {
      EXPECT_EQ(ping.substr(8), std::string("\xD2\x04\x00\x00", 4));
    }

    const size_t before = server.ReceivedSize();
    server.Send(Message(T("ping"), "", 0, little));
    ASSERT_TRUE(RunLoopUntil([&] { return logged("Ping recieved! sent pong"); }, 20000));
    ASSERT_TRUE(server.WaitForBytes(before + 12));
    const std::string rest = server.Received().substr(before);
    EXPECT_NE(rest.find(little ? "gnop" : "pong"), std::string::npos);
  }
}

TEST_F(SessionTest, BusySessionNeverPings) {
  // A countdown ten times the step leaves room for a loaded machine's late turns.
  prefs->settings.keepAliveMs = 1000;
  ScriptedServer server;
  TheRoom session;
  connect(session, server, false);
  letIn(session, server, false, 5);
  // Something on the send path every 100 ms restarts the countdown each time.
  for (int i = 0; i < 25; ++i) {
    session.sendUserListRequest();
    fw::DoEvents(100);
  }
  ASSERT_TRUE(server.WaitForBytes(kAfterLogOn + 25 * 12));
  EXPECT_EQ(server.Received().find("ping"), std::string::npos);
}

TEST_F(SessionTest, SessionOfflinePingsNothing) {
  prefs->settings.keepAliveMs = 20;
  TheRoom session;
  int sent = 0;
  KeldarSocketHooks::PacketLog = [&](const std::string&, fw::Color, const std::string&) { ++sent; };
  session.logpackets = 1;
  fw::DoEvents(200);
  EXPECT_TRUE(session.IdlePinger->Enabled()) << "it ticks";
  EXPECT_EQ(sent, 0);
  KeldarSocketHooks::PacketLog = nullptr;
}

// The server need not answer a ping: a logged-on session whose server says nothing at all,
// through many unanswered pings, stays connected; its socket has TCP keep-alive on instead.
TEST_F(SessionTest, SilentServerKeepsTheConnectionAndTheSocketKeepsAlive) {
  prefs->settings.keepAliveMs = 20;
  ScriptedServer server;
  TheRoom session;
  connect(session, server, true);
  letIn(session, server, true, 9);
  ASSERT_TRUE(RunLoopUntil([&] { return server.ReceivedSize() >= kAfterLogOn + 30 * 12; }, 20000));
  EXPECT_FALSE(session.error);
  EXPECT_TRUE(session.IsConnected());
  EXPECT_FALSE(logged(Globals::errormsg(-1)));
  EXPECT_FALSE(server.PeerClosed());
  EXPECT_TRUE(RunLoopUntil([&] { return ClientKeepAliveArmed(server.Port()); }, 20000));
}

TEST_F(SessionTest, LogOnThatNeverCompletesEndsAtTheDeadline) {
  prefs->settings.logonDeadlineMs = 300;
  Pref::autoReconnectMinutes = 1;
  ScriptedServer server;
  TheRoom session;
  connect(session, server, false);
  ASSERT_TRUE(RunLoopUntil([&] { return session.error; }, 20000));
  EXPECT_TRUE(logged(Globals::errormsg(-1)));
  EXPECT_EQ(tabs->statuses.back(), 3);
  EXPECT_TRUE(server.WaitForPeerClose());
  EXPECT_EQ(server.ReceivedSize(), 140u) << "no goodbye before the log-on";
  EXPECT_FALSE(logged("Trying again")) << "never logged on";
}

TEST_F(SessionTest, LogOnDeadlineWaitsWhileTheUserTypesTheCredentials) {
  prefs->settings.logonDeadlineMs = 200;
  ScriptedServer server;
  TheRoom session;
  connect(session, server, false);
  server.Send(Message(T("auth"), "", 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return dialogs->authenticate == 1; }, 20000));
  fw::DoEvents(600);
  EXPECT_FALSE(session.error) << "still waiting for the user";
  session.sendAutr("bob:pw");
  ASSERT_TRUE(RunLoopUntil([&] { return session.error; }, 20000)) << "the answer restarts the deadline";
}


// The prop keep-alive counts its half hour from each connection's own start: a second
// connection would otherwise make its first offers whenever the first one's rhythm fell.
TEST_F(SessionTest, EachConnectionRestartsThePropKeepAlive) {
  TheRoom session;
  for (int connection = 1; connection <= 2; ++connection) {
    SCOPED_TRACE(connection);
    ScriptedServer server;
    const double before = fw::Microseconds();
    connect(session, server, false);
    letIn(session, server, false, 5);
    ASSERT_TRUE(session.mPropKeepAlive && session.mPropKeepAlive->Enabled());
    EXPECT_EQ(session.mPropKeepAlive->RunMode(), fw::Timer::Mode::Multiple);
    EXPECT_GE(session.mPropKeepAlive->Due(), before + 1800000 * 1e3);
    session.Close();
  }
}
}  // namespace
}  // namespace kc_test
