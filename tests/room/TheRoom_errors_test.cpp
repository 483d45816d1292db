/*
 * Drives a room session through socket errors, dropped connections and server shutdowns, and
 * checks whether it reports the loss, blames the credentials or arms a reconnect. Some tests
 * preset the session's state fields and call the event handler directly; others log on to a
 * scripted server and then cut the connection. The outcome is read from the recorded room lines,
 * tab statuses and dialog boxes, so loops over several cases clear the records they check. A try
 * that may still be armed at the end is stopped before the session goes out of scope.
 */
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/Strings.h"
#include "tests/room/TheRoomFixture.h"

namespace kc_test {
namespace {

// A reconnect is armed only in the rows that were logged on with a non-zero minutes setting. The
// refusal line depends on authInProgress instead, so code 102 gives a reconnect in the first row
// and a refusal in the second.
TEST_F(SessionTest, EachErrorCodeTakesItsWayOut) {
  struct Case {
    const char* what;
    int64_t code;
    bool loggedOn;
    bool authInProgress;
    int64_t minutes;
    bool reconnects;
    bool refusedLine;
  } cases[] = {
      {"lost, logged on", 102, true, false, 1, true, false},
      {"lost while the credentials were checked", 102, false, true, 1, false, true},
      {"refused connection before log-on", 111, false, false, 1, false, false},
      {"not found, logged on", 103, true, false, 1, true, false},
      {"time-out, logged on", -1, true, false, 2, true, false},
      {"lost, reconnect off", 102, true, false, 0, false, false},
      {"interrupted while not connected counts as closed", 4, false, true, 1, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    room->lines.clear();
    tabs->statuses.clear();
    Pref::autoReconnectMinutes = c.minutes;
    TheRoom session;
    session.Kaddy = "127.0.0.1";
    session.error = false;
    session.fullyloggedin = c.loggedOn;
    session.authInProgress = c.authInProgress;
    // With this already set, the handler goes straight to the final outcome that the case checks.
    session.retryregistration = true;  // no immediate retry here
    session.Event_SocketError(c.code);
    EXPECT_TRUE(session.error);
    EXPECT_FALSE(session.fullyloggedin);
    ASSERT_FALSE(room->lines.empty());
    EXPECT_EQ(room->lines[0].text, Globals::errormsg(c.code));
    EXPECT_EQ(room->lines[0].colour, 0x0000FFu);
    // Comparing the whole vector proves that the error sets the tab status once, not just that 3
    // was among the values.
    EXPECT_EQ(tabs->statuses, std::vector<int64_t>{3});
    EXPECT_EQ(logged(Strings::authrejected()), c.refusedLine);
    EXPECT_EQ(session.AutoReconnectPending(), c.reconnects);
    EXPECT_EQ(logged("Trying again in 10 s (try 1 of 5)"), c.reconnects);
    EXPECT_FALSE(session.authInProgress);
    session.StopAutoReconnect();
  }
}

TEST_F(SessionTest, InterruptedCallWhileConnectedOnlyLogs) {
  ScriptedServer server;
  TheRoom session;
  connect(session, server, false);
  room->lines.clear();
  tabs->statuses.clear();
  // The same code 4 counts as a closed connection in the table above, where the session was not
  // connected. Here the live connection makes the difference, and the session must stay usable.
  session.Event_SocketError(4);
  EXPECT_TRUE(room->lines.empty());
  EXPECT_TRUE(tabs->statuses.empty());
  EXPECT_TRUE(session.IsConnected());
}

TEST_F(SessionTest, DropAfterAcceptedCredentialsIsALossNotARefusal) {
  Pref::autoReconnectMinutes = 1;
  ScriptedServer server;
  storeAnswer(serverAddress(server), "bob:secret");
  TheRoom session;
  connect(session, server, false);
  server.Send(Message(T("auth"), "", 0, false));
  // The client's answer must have arrived before it is let in; otherwise the drop could fall into
  // the credentials check and count as a refusal.
  ASSERT_TRUE(server.WaitForBytes(140 + 23));
  letIn(session, server, false, 3);
  server.Close();
  ASSERT_TRUE(RunLoopUntil([&] { return session.error; }, 20000));
  EXPECT_FALSE(logged(Strings::authrejected()));
  EXPECT_TRUE(session.AutoReconnectPending());
  session.StopAutoReconnect();
}

TEST_F(SessionTest, ReconnectTriesStopAtTheLimit) {
  struct Case {
    int64_t setting;
    // A setting of 7 ends in 5 tries, while 3 and 10 are taken as they stand.
    int64_t tries;
  } cases[] = {{3, 3}, {7, 5}, {10, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    room->lines.clear();
    Pref::autoReconnectMinutes = 1;
    Pref::autoReconnectTries = c.setting;
    prefs->settings.reconnectSecondMs = 1;  // 10 s and 1 min become 10 and 60 ms
    // Held by pointer so that the server can be destroyed in mid-test while the session lives on.
    auto server = std::make_unique<ScriptedServer>();
    TheRoom session;
    connect(session, *server, true);
    letIn(session, *server, true, 8);
    server.reset();  // gone: every try is refused
    ASSERT_TRUE(RunLoopUntil([&] { return logged("Could not reconnect"); }, 30000));
    EXPECT_EQ(countLines("Reconnecting (try "), c.tries);
    EXPECT_TRUE(logged("Could not reconnect after " + std::to_string(c.tries) + " tries."));
    EXPECT_TRUE(logged("Trying again in 1 min (try 2 of " + std::to_string(c.tries) + ")"));
    EXPECT_FALSE(session.mARActive);
    // 200 ms is more than three of the shortened 60 ms waits, so a try armed after giving up would
    // show in the count.
    fw::DoEvents(200);
    EXPECT_EQ(countLines("Reconnecting (try "), c.tries) << "nothing after giving up";
  }
}

TEST_F(SessionTest, ReconnectSucceedsAndSaysSo) {
  Pref::autoReconnectMinutes = 5;
  prefs->settings.reconnectSecondMs = 1;
  ScriptedServer server;
  TheRoom session;
  session.sessionNick = "Carol";
  connect(session, server, false);
  letIn(session, server, false, 21);
  session.ROOMINFOid = 86;
  server.NextConnection();  // the first connection drops
  // The script for the second connection: the opening, then a wait for the client's 140 bytes,
  // then the messages that complete the log-on.
  server.Send(Opening(false));
  server.WaitForReceived(140);
  server.Send(Message(T("uSta"), std::string(2, '\0'), 21, false) + Message(T("nprs"), std::string(124, '\0'), 21, false));
  ASSERT_TRUE(RunLoopUntil([&] { return logged(Strings::autoreconnect_done()); }, 20000));
  EXPECT_EQ(room->lines.back().colour, 0x00AA00u);
  EXPECT_FALSE(session.mARActive);
  EXPECT_EQ(session.sessionNick, "Carol");
  EXPECT_EQ(session.userroomid, 86) << "back to the room it was in";
  EXPECT_EQ(server.Accepted(), 2);
}

TEST_F(SessionTest, ReconnectCommandMakesTheArmedTryAtOnce) {
  Pref::autoReconnectMinutes = 1;
  TheRoom session;
  session.Kaddy = "127.0.0.1";
  session.Kport = 1;  // nothing listens there
  session.ScheduleAutoReconnect();
  ASSERT_TRUE(session.AutoReconnectPending());
  session.AutoReconnectNow();
  // No event loop has run since the call, so the armed try was used up by the command itself and
  // not by its timer.
  EXPECT_FALSE(session.AutoReconnectPending());
  EXPECT_TRUE(logged("Reconnecting (try 1 of 5)..."));
  session.StopAutoReconnect();
  session.Destroy();
}

TEST_F(SessionTest, ServerDownByReason) {
  struct Case {
    int64_t reason;
    bool reconnects;
  } cases[] = {{2, true}, {5, true}, {6, true}, {8, true}, {1, false}, {4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    dialogs->boxes.clear();
    Pref::autoReconnectMinutes = 1;
    TheRoom session;
    session.Kaddy = "chat.example";
    session.fullyloggedin = true;
    session.error = false;
    session.ServerDown(c.reason);
    EXPECT_TRUE(session.error);
    EXPECT_EQ(session.AutoReconnectPending(), c.reconnects);
    // Reconnecting and the dialog box exclude each other: a reason that arms a try shows no box,
    // and the others show exactly one.
    EXPECT_EQ(dialogs->boxes.size(), c.reconnects ? 0u : 1u);
    if (!c.reconnects) {
      EXPECT_EQ(dialogs->boxes[0], "chat.example: " + session.LogServerDown(c.reason, ""));
    }
    session.StopAutoReconnect();
  }
}

}  // namespace
}  // namespace kc_test
