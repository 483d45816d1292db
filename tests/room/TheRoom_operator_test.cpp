/*
 * Checks what a session sends the server when it logs in as operator by itself and when its name
 * clashes with another user's. The tests connect to a scripted server, feed it messages and look
 * at the bytes received after the log-on: 140 bytes once connected, 164 once the user is let in
 * and the two list requests have followed. Preferences and the stored password have to be set
 * before the server information arrives, because that message sets off the log-in. The rule for
 * counting as operator is tested without a connection.
 */
#include <gtest/gtest.h>

#include "tests/room/TheRoomFixture.h"

namespace kc_test {
namespace {

// Splits what the server received after offset into messages.
std::vector<std::string> messagesAfter(const std::string& received, size_t offset, bool little) {
  std::vector<std::string> out;
  while (offset + 12 <= received.size()) {
    // A message is a 12-byte header, with the payload's length at offset 4, and then the payload.
    // A nine-byte payload gives 21, and an empty one still advances by 12, so the loop ends.
    const size_t total = 12 + static_cast<size_t>(block(received.substr(offset, 12), little).Int32Value(4));
    out.push_back(received.substr(offset, total));
    offset += total;
  }
  return out;
}

// The server information: its flags, then its name.
std::string sinf(int32_t flags, bool little, const std::string& name = "") {
  // Four bytes of flags, one for the name's length, then the name.
  fw::MemoryBlock b(5 + int64_t(name.size()));
  // The byte order has to be chosen before the flags are written.
  b.SetLittleEndian(little);
  b.SetInt32Value(0, flags);
  b.SetPString(4, name);
  return Message(T("sinf"), b.ToString(), 0, little);
}

TEST_F(SessionTest, AutomaticOperatorLogInSendsTheStoredPasswordAndStar) {
  Pref::autoop = true;
  Pref::autostar = true;
  storeOperatorPassword("Keldar One", "\x01\x02secret");
  ScriptedServer server;
  TheRoom session;
  session.sessionNick = "Dan";
  connect(session, server, false);
  // The information is sent twice to show that the second copy does not log in again.
  server.Send(sinf(0x40, false, "Keldar One") + sinf(0x40, false, "Keldar One"));
  // The password message takes 12 + 9 bytes and the name message 12 + 5, each payload counting its
  // length byte.
  ASSERT_TRUE(server.WaitForBytes(140 + 21 + 17));
  // Leaves time for an unwanted third message to arrive before the count.
  fw::DoEvents(100);
  const auto sent = messagesAfter(server.Received(), 140, false);
  ASSERT_EQ(sent.size(), 2u) << "once per connection";
  EXPECT_EQ(sent[0].substr(0, 4), "susr");
  EXPECT_EQ(sent[0].substr(12), std::string("\x08\x01\x02secret"));
  EXPECT_EQ(sent[1].substr(0, 4), "usrN");
  EXPECT_EQ(sent[1].substr(12), "\x04*Dan");
  EXPECT_TRUE(session.pwSent);
  EXPECT_TRUE(session.alreadyAutoOp);
  EXPECT_TRUE(session.serverflags & 0x40);
}

TEST_F(SessionTest, OperatorLogInWaitsForTheEndOfTheRoomDuringCredentials) {
  struct Case {
    int32_t status;
    // A user whose status is already 1 needs no password sent, yet alreadyAutoOp is set in both
    // cases.
    size_t sent;
  } cases[] = {{0, 1}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    Pref::autoop = true;
    storeOperatorPassword("", "pw");
    ScriptedServer server;
    TheRoom session;
    connect(session, server, true);
    fw::MemoryBlock status(2);
    status.SetLittleEndian(true);
    status.SetUInt16Value(0, static_cast<uint16_t>(c.status | 0x2000));
    // auth comes ahead of the server information, so the log-in is held back in autoOpPending
    // until endr arrives.
    server.Send(Message(T("auth"), "", 0, true) + Message(T("uSta"), status.ToString(), 5, true) + sinf(0, true));
    ASSERT_TRUE(RunLoopUntil([&] { return session.autoOpPending; }, 20000));
    EXPECT_EQ(server.ReceivedSize(), 140u) << "deferred";
    server.Send(Message(T("endr"), "", 0, true));
    ASSERT_TRUE(RunLoopUntil([&] { return session.alreadyAutoOp; }, 20000));
    EXPECT_FALSE(session.authInProgress);
    // What was sent reaches the server's thread some time later.
    if (c.sent) RunLoopUntil([&] { return messagesAfter(server.Received(), 140, true).size() >= c.sent; }, 20000);
    fw::DoEvents(100);
    EXPECT_EQ(messagesAfter(server.Received(), 140, true).size(), c.sent);
  }
}

TEST_F(SessionTest, OperatorNeedsTheMenuTheServerAndTheStatus) {
  TheRoom session;
  session.serverflags = 0x40;
  session.currentUserStatus = 1;
  EXPECT_FALSE(session.isOperator());
  tabs->operatorChecked = true;
  EXPECT_TRUE(session.isOperator());
  session.serverflags = 0;
  EXPECT_FALSE(session.isOperator());
}

TEST_F(SessionTest, NameClashWithOwnOtherConnectionIsSettled) {
  // Names as the server sends them, in Windows-1252; letter case counts for no letter.
  const struct {
    const char* nick;
    const char* own;
    std::vector<std::pair<int32_t, std::string>> others;
    std::string sent;
  } cases[] = {
      {"Bob", "Bob", {{31, "bob"}, {32, "Bob1"}, {33, "bob11"}}, "\x06" "Bob111"},
      {"\xC3\x84rger", "\xC4rger", {{31, "\xE4rger"}, {32, "\xE4RGER1"}}, "\x07" "\xC4rger11"},
  };
  for (const auto& c : cases) {
    ScriptedServer server;
    TheRoom session, other;
    // User 31 in the room has the id of this second session, which marks the clash as one with the
    // user's own connection.
    other.currentUserId = 31;
    tabs->rooms = {&session, &other};
    session.sessionNick = c.nick;
    connect(session, server, false);
    letInAs(session, server, false, 30, c.own, c.others);
    const size_t logon = 164;  // the log-on, then the user and room list requests
    ASSERT_TRUE(server.WaitForBytes(logon + 12 + c.sent.size())) << c.own;
    const auto sent = messagesAfter(server.Received(), logon, false);
    ASSERT_EQ(sent.size(), 1u) << c.own;
    EXPECT_EQ(sent[0].substr(12), c.sent);
    EXPECT_EQ(session.sessionNick, c.nick) << "the session keeps its name";
  }
}

TEST_F(SessionTest, NoClashWithSomebodyElsesSameName) {
  ScriptedServer server;
  TheRoom session;
  connect(session, server, false);
  // No other session here has id 31, so the equal name belongs to somebody else and nothing may
  // follow the 164 bytes.
  letInAs(session, server, false, 30, "Bob", {{31, "bob"}});
  fw::DoEvents(200);
  EXPECT_EQ(server.ReceivedSize(), 164u);
}

}  // namespace
}  // namespace kc_test
