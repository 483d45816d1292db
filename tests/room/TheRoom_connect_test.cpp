/*
 * Runs a session against a scripted server on loopback and compares the bytes it sends at log-on,
 * how it answers requests for credentials, and what it does when the server closes or the tab
 * limit is reached. A test queues the server's messages, starts the session, then turns the run
 * loop until a log line, dialog count or byte count shows that the step is over. Connection
 * history, tab list and room lines are shared state, so they are cleared where a loop runs several
 * sessions in one test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/Strings.h"
#include "tests/room/TheRoomFixture.h"

namespace kc_test {
namespace {

TEST_F(SessionTest, LogsOnWithRegiInBothByteOrders) {
  const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
  // The name sent is the session's nick if there is one, else the preference name, else Guest when
  // that is blank too. It is cut to 31 bytes, so the 40 characters of forty lose their last nine.
  struct Case {
    bool little;
    std::string nick;
    std::string prefName;
    std::string sent;
  } cases[] = {
      {false, "", "   \t", "Guest"},
      {true, "", "Pref Name", "Pref Name"},
      {true, "Alice", "Pref Name", "Alice"},
      {false, forty, "", forty.substr(0, 31)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    registration.userName = c.prefName;
    // The room outlives each turn of the loop, and a connect line left by the case before would
    // satisfy the check for this one.
    room->lines.clear();
    ScriptedServer server;
    TheRoom session;
    session.sessionNick = c.nick;
    connect(session, server, c.little);
    const std::string regi = server.Received();
    // The message is a 12-byte header and a 128-byte body. The offsets below count from the start
    // of the header, so the body begins at 12.
    ASSERT_EQ(regi.size(), 140u);
    // The tag travels as a 32-bit integer, so the little-endian form shows its four letters
    // reversed.
    EXPECT_EQ(regi.substr(0, 4), c.little ? "iger" : "regi");
    const fw::MemoryBlock m = block(regi, c.little);
    EXPECT_EQ(m.Int32Value(4), 128);
    EXPECT_EQ(m.Int32Value(8), 0);
    // The name is a length byte at 20 followed by the text at 21, which is why the length is
    // checked before the text is read.
    EXPECT_EQ(m.UInt8Value(20), c.sent.size());
    EXPECT_EQ(m.StringValue(21, static_cast<int64_t>(c.sent.size())), c.sent);
    EXPECT_EQ(m.UInt32Value(84), 0x80000008u);
    for (int at : {96, 100, 104}) EXPECT_EQ(m.Int32Value(at), 72000);
    EXPECT_EQ(m.StringValue(110, 6), "KC1020");
    EXPECT_EQ(m.Int32Value(116), 1020003);
    EXPECT_EQ(m.Int32Value(120), 65);
    EXPECT_EQ(m.Int32Value(124), 337) << "a first log-on is no retry";
    EXPECT_EQ(m.Int32Value(128), 1);
    EXPECT_EQ(m.Int32Value(132), 1);
    if (c.little) {
      // block reads with the same byte order as the case, so the raw bytes are checked once as
      // well: 337 is 0x151, sent as 51 01 00 00.
      EXPECT_EQ(regi.substr(124, 4), std::string("\x51\x01\x00\x00", 4));
    }

    EXPECT_FALSE(session.error);
    EXPECT_TRUE(logged(Strings::connected()));
    ASSERT_FALSE(tabs->statuses.empty());
    EXPECT_EQ(tabs->statuses.back(), 1);
    letIn(session, server, c.little, 77);
    EXPECT_TRUE(session.retryregistration);
  }
}

TEST_F(SessionTest, ConnectHistoryKeepsOneCopyAtTheFront) {
  ScriptedServer server;
  const std::string key = serverAddress(server);
  // The key is seeded at i = 3, 13 and 23 among 27 other hosts. After connecting, 22 entries
  // remain: the key once, at the front, and 21 of the others.
  for (int i = 0; i < 30; ++i) Pref::connecthistory.push_back(i % 10 == 3 ? key : "host" + std::to_string(i) + ":9998");
  TheRoom session;
  connect(session, server, false);
  ASSERT_EQ(Pref::connecthistory.size(), 22u);
  EXPECT_EQ(Pref::connecthistory.front(), key);
  EXPECT_EQ(std::count(Pref::connecthistory.begin(), Pref::connecthistory.end(), key), 1);
}

TEST_F(SessionTest, ServerClosingBeforeLogOnGetsOneImmediateRetryMarkedAsSuch) {
  ScriptedServer server;
  // Both connections are scripted before the session starts, so the close comes right after the
  // first log-on arrives and the retry finds its opening waiting.
  server.Send(Opening(true));
  server.WaitForReceived(140);
  server.NextConnection();  // closes this one
  server.Send(Opening(true));
  server.WaitForReceived(140);
  TheRoom session;
  std::vector<int32_t> retryValues;
  session.StartConnection(serverAddress(server), "", false);
  ASSERT_TRUE(server.WaitForAccepted(2));
  ASSERT_TRUE(server.WaitForBytes(140));
  // A first log-on carries 337 here and the retry 273, so the two differ by 64, a single bit that
  // is clear in the retry.
  EXPECT_EQ(block(server.Received(), true).Int32Value(124), 273) << "the retry says so";
  // The retried connection closes too: no third attempt.
  server.Close();
  ASSERT_TRUE(RunLoopUntil([&] { return session.error; }, 20000));
  // That something does not happen cannot be waited for, so the loop runs another 300 ms to let a
  // third attempt show itself.
  fw::DoEvents(300);
  EXPECT_EQ(server.Accepted(), 2);
  EXPECT_FALSE(logged("Connection lost")) << "never logged on: no automatic reconnect";
}

TEST_F(SessionTest, CredentialsRequestIsAnsweredFromTheStoredAnswer) {
  ScriptedServer server;
  storeAnswer(serverAddress(server), "bob:secret");
  TheRoom session;
  connect(session, server, false);
  server.Send(Message(T("auth"), "", 0, false));
  // The log-on is 140 bytes, then come a 12-byte header, one length byte and the 10 bytes of
  // bob:secret, 163 in all.
  ASSERT_TRUE(server.WaitForBytes(140 + 13 + 10));
  const std::string autr = server.Received().substr(140);
  EXPECT_EQ(autr.substr(0, 4), "autr");
  // The body length counts the length byte too: 1 + 10 = 11.
  EXPECT_EQ(block(autr, false).Int32Value(4), 11);
  EXPECT_EQ(static_cast<uint8_t>(autr[12]), 10);
  EXPECT_EQ(autr.substr(13), KeldarCrypt::EncryptString(fw::MemoryBlock::FromString("bob:secret")));
  EXPECT_TRUE(logged(Strings::authautomatic()));

  // Asked again: the stored answer was wrong.
  server.Send(Message(T("auth"), "", 0, false));
  // The same request now opens the dialog with its error notice, where the first one was answered
  // without asking.
  ASSERT_TRUE(RunLoopUntil([&] { return dialogs->authenticateWithError == 1; }, 20000));
  // Refused: the server closes; no retry and no reconnect follow.
  Pref::autoReconnectMinutes = 1;
  // Automatic reconnecting is switched on by now, so its absence below is due to the refused
  // log-on and not to the preference.
  server.Close();
  ASSERT_TRUE(RunLoopUntil([&] { return logged(Strings::authrejected()); }, 20000));
  EXPECT_EQ(dialogs->closedAuthenticate, 1);
  fw::DoEvents(300);
  EXPECT_EQ(server.Accepted(), 1);
  EXPECT_FALSE(logged("Connection lost"));
}

TEST_F(SessionTest, CredentialsRequestWithoutStoredAnswerOpensTheDialog) {
  ScriptedServer server;
  TheRoom session;
  connect(session, server, true);
  server.Send(Message(T("auth"), "", 0, true));
  ASSERT_TRUE(RunLoopUntil([&] { return dialogs->authenticate == 1; }, 20000));
  EXPECT_EQ(server.ReceivedSize(), 140u) << "nothing sent until the user answers";
}

TEST_F(SessionTest, OverlongStoredAnswerIsCutToWhatTheLengthByteCarries) {
  ScriptedServer server;
  // The longest answer the cipher keeps is one byte more than the length byte says.
  const std::string answer = "bob:" + std::string(KeldarCrypt::kMaxLength - 4, 'p');
  storeAnswer(serverAddress(server), answer);
  TheRoom session;
  connect(session, server, true);
  server.Send(Message(T("auth"), "", 0, true));
  ASSERT_TRUE(server.WaitForBytes(140 + 13 + 255));
  const std::string autr = server.Received().substr(140);
  EXPECT_EQ(static_cast<uint8_t>(autr[12]), 255);
  EXPECT_EQ(autr.size(), 13u + 255u);
  // The cut is made on the plain text: the bytes expected are the cipher of the first 255
  // characters, which match the length byte.
  EXPECT_EQ(autr.substr(13), KeldarCrypt::EncryptString(fw::MemoryBlock::FromString(answer.substr(0, 255))));
}

// Three other tabs on the same server keep a fourth from connecting while they are
// connected; tabs left offline do not count.
TEST_F(SessionTest, FourthConnectionToOneServerIsRefusedOnlyWhileThreeAreLive) {
  int otherPort = 0;
  // With a listener of their own, the other tabs hold live connections while the scripted server
  // sees no one but the session under test.
  const int listener = ListenOnLoopback(otherPort);  // where the other tabs really connect
  for (bool live : { false, true }) {
    SCOPED_TRACE(live ? "three connected tabs" : "three offline tabs");
    ScriptedServer server;
    std::vector<std::unique_ptr<TheRoom>> others;
    tabs->rooms.clear();
    for (int i = 0; i < 3; ++i) {
      others.push_back(std::make_unique<TheRoom>());
      TheRoom& other = *others.back();
      other.SetAddress("127.0.0.1");
      if (live) {
        other.SetPort(otherPort);
        other.Connect();
        ASSERT_TRUE(RunLoopUntil([&] { return other.IsConnected(); }, 20000));
      }
      // Changed after connecting: the socket stays on the listener, but the tab now counts towards
      // the scripted server's port.
      other.Kport = server.Port();  // counted as tabs on the session's server
      tabs->rooms.push_back(&other);
    }
    room->lines.clear();  // the other tabs' own connect lines and history
    Pref::connecthistory.clear();
    TheRoom session;
    tabs->rooms.push_back(&session);
    server.Send(Opening(false));
    session.StartConnection(serverAddress(server), "", false);
    if (!live) {
      ASSERT_TRUE(RunLoopUntil([&] { return logged(Strings::connected()); }, 20000));
      EXPECT_FALSE(logged("Sorry only 3 connections"));
      EXPECT_TRUE(server.WaitForBytes(140)) << "the log-on goes out";
    } else {
      ASSERT_TRUE(RunLoopUntil([&] { return logged("Sorry only 3 connections"); }, 20000));
      EXPECT_TRUE(session.error);
      EXPECT_FALSE(logged(Strings::connected()));
      // A refused connection leaves no trace in the history, and below not a byte of the log-on
      // has gone out.
      EXPECT_TRUE(Pref::connecthistory.empty());
      EXPECT_TRUE(server.WaitForPeerClose());
      EXPECT_EQ(server.ReceivedSize(), 0u);
    }
    // The tab list holds plain pointers to the session and the others, so it is emptied before
    // they go out of scope at the end of the turn.
    session.Destroy();
    for (auto& other : others) other->Destroy();
    tabs->rooms.clear();
  }
  close(listener);
}

}  // namespace
}  // namespace kc_test
