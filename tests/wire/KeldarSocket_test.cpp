/*
 * Runs a real KeldarSocket against a scripted server on the local machine and checks what the
 * session side is told: packets, errors and log entries. Connection pairs the server with a
 * Session, which records each event and can react to a packet through onPacket. A test sets the
 * hooks and queues the server's bytes, calls open, then runs the event loop until the expected
 * events are in. The hooks are static and shared between tests, so each test that sets one clears
 * it again.
 */
#include "wire/KeldarSocket.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "wire/KeldarCrypt.h"
#include "wire/KeldarSocketHooks.h"
#include "tests/wire/WireMessages.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TestEnv.h"

namespace {

using kc_test::Message;
using kc_test::Opening;
using kc_test::T;

// The session's side of the socket as the session will use it: it records what it is told.
struct Session : KeldarSocket {
  int connected = 0;
  int dataSent = 0;
  std::vector<int64_t> errors;
  std::vector<std::pair<int64_t, fw::MemoryBlock>> packets;
  std::function<void(Session&, int64_t)> onPacket;

  void Event_ServerConnected() override { ++connected; }
  void Event_DataSent() override { ++dataSent; }
  void Event_SocketError(int64_t code) override { errors.push_back(code); }
  void Event_PacketReceived(int64_t type, fw::MemoryBlock data) override {
    // The packet is stored before the callback runs, because the callback may destroy this
    // session; nothing after the call may touch a member.
    packets.emplace_back(type, data);
    if (onPacket) onPacket(*this, type);
  }
};

struct Connection {
  kc_test::ScriptedServer server;
  // Held by pointer so that a test can destroy the session from inside its own packet handler.
  // Being declared after the server, it is also destroyed before it.
  std::unique_ptr<Session> session = std::make_unique<Session>();

  void open() {
    session->SetAddress("127.0.0.1");
    session->SetPort(server.Port());
    // SetAddress and SetPort choose where to connect; Kaddy and Kport are what AlreadyConnected
    // compares, so a test may change them later without touching the connection.
    session->Kaddy = "127.0.0.1";
    session->Kport = server.Port();
    session->Connect();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return session->connected == 1; }, 20000));
  }
  // The server opens in the given byte order; waits for the client's 'ryit'.
  void handshake(bool little) {
    server.Send(Opening(little));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return session->ryit; }, 20000));
  }
};

TEST(KeldarSocket, ConnectsHandshakesAndTalksBothWays) {
  for (bool little : {false, true}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    Connection c;
    // Left over on purpose, as if from an earlier connection: connecting has to clear both flags
    // and replace the -1 with a real time.
    c.session->pwSent = c.session->sentregi = true;
    c.session->lastInboundTicks = c.session->lastOutboundTicks = -1;
    // The opening arrives in two pieces and brings the first message with it.
    const std::string first = Opening(little) + Message(T("uSta"), "\x20\x00", 4321, little);
    c.server.SendPieces({first.substr(0, 3), first.substr(3)}, 30);
    c.server.Send(Message(T("talk"), "hi", 7, little), 1, 1);
    // The opening is passed on as a packet of type ryit, the earliest point at which the server's
    // byte order is known and a reply can be written in it.
    c.session->onPacket = [](Session& s, int64_t type) {
      if (type == T("ryit")) s.sendTalk(99, "hello");  // written straight away, before log-on
    };
    c.open();
    EXPECT_FALSE(c.session->pwSent);
    EXPECT_FALSE(c.session->sentregi);
    EXPECT_EQ(c.session->serverTextEncoding, "windows-1252");
    EXPECT_GE(c.session->lastOutboundTicks, 0) << "stamped at connect";
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return c.session->packets.size() == 3; }, 20000));

    const auto& p = c.session->packets;
    EXPECT_EQ(p[0].first, T("ryit"));
    EXPECT_EQ(p[0].second.ToString(), std::string(12, '\0'));
    EXPECT_EQ(c.session->servertype, little);
    EXPECT_EQ(p[1].first, T("uSta"));
    EXPECT_EQ(p[1].second.Int32Value(8), 4321);
    EXPECT_EQ(p[2].first, T("talk"));
    EXPECT_EQ(p[2].second.StringValue(12, 2), "hi");

    // The client adds a NUL to talk text, so the expected body is 6 bytes. dataSent stays 0 below
    // because talk is written directly and skips that event.
    const std::string talk = Message(T("talk"), std::string("hello") + '\0', 99, little);
    ASSERT_TRUE(c.server.WaitForBytes(talk.size()));
    EXPECT_EQ(c.server.Received(), talk);
    EXPECT_EQ(c.server.Received().substr(0, 4), little ? "klat" : "talk");
    EXPECT_EQ(c.session->dataSent, 0);
  }
}

TEST(KeldarSocket, ImpossibleLengthClosesWithALoggedProtocolError) {
  // The first length reads as -1. The second would fit by itself, but the 12 header bytes take the
  // whole message over the maximum.
  for (uint32_t length : {0xFFFFFFFFu, uint32_t(KeldarFramer::kMaxMessageSize)}) {
    std::vector<std::string> logged;
    KeldarSocketHooks::DebugLog = [&](int64_t category, const std::string& text, uint32_t) {
      if (category == 3) logged.push_back(text);
    };
    Connection c;
    fw::MemoryBlock bad(12);
    bad.SetLittleEndian(false);
    bad.SetUInt32Value(0, T("sRom"));
    bad.SetUInt32Value(4, length);
    // Opening, ping and bad header go out together, so the error turns up while earlier messages
    // from the same bytes are being handled. The two packets expected below are the opening and
    // the ping.
    c.server.Send(Opening(false) + Message(T("ping"), "", 1, false) + bad.ToString());
    c.open();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !c.session->errors.empty(); }, 20000));
    EXPECT_EQ(c.session->errors[0], fw::TCPSocket::kLostConnection) << "the session hears of a lost connection";
    EXPECT_FALSE(c.session->IsConnected());
    EXPECT_EQ(c.session->packets.size(), 2u) << "what came before the bad header is delivered";
    EXPECT_TRUE(c.server.WaitForPeerClose());
    bool found = false;
    for (const auto& line : logged) found |= line.find("protocol error") != std::string::npos;
    EXPECT_TRUE(found) << length;
    // Cleared inside the loop because the hook refers to this round's logged vector.
    KeldarSocketHooks::DebugLog = nullptr;
  }
}

TEST(KeldarSocket, NoMessageIsDeliveredAfterTheHandlerEndsTheConnection) {
  const std::string three = Message(T("talk"), "a", 1, false) + Message(T("talk"), "b", 2, false) +
                            Message(T("talk"), "c", 3, false);
  {
    Connection c;
    c.server.Send(Opening(false) + three);
    c.session->onPacket = [](Session& s, int64_t type) {
      if (type == T("talk")) s.Close();
    };
    c.open();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return c.session->packets.size() >= 2; }, 20000));
    // Gives the two remaining talks, which may already be buffered, a chance to be delivered
    // wrongly. The two packets counted are the opening and the first talk.
    fw::DoEvents(100);
    EXPECT_EQ(c.session->packets.size(), 2u);
  }
  {
    Connection c;
    c.server.Send(Opening(false) + three);
    int talks = 0;
    c.session->onPacket = [&](Session& s, int64_t type) {
      if (type == T("talk") && ++talks == 1) s.ryit = false;  // what the session's disconnect does
    };
    c.open();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return talks >= 1; }, 20000));
    fw::DoEvents(100);
    EXPECT_EQ(talks, 1);
  }
  {
    // The tab closes from inside the handler: the socket goes away mid-read.
    Connection c;
    c.server.Send(Opening(false) + three);
    int talks = 0;
    c.session->onPacket = [&](Session&, int64_t type) {
      if (type == T("talk") && ++talks == 1) c.session.reset();
    };
    c.open();
    // From here on the test may look at talks alone, since c.session is null after the reset.
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return talks >= 1; }, 20000));
    fw::DoEvents(100);
    EXPECT_EQ(talks, 1);
  }
}

TEST(KeldarSocket, PacketLogHidesCredentials) {
  // A label is the type as its bytes go out, the body length and the reference, so ping to a
  // little-endian server reads gnip[0][1234]. The hidden autr body is 1 length byte plus the 10
  // bytes of "bob:secret".
  const struct {
    bool little;
    std::function<void(KeldarSocket&)> send;
    const char* label;
    const char* text;
  } cases[] = {
      {true, [](KeldarSocket& s) { s.sendPing(); }, "gnip[0][1234]", "\n\\x"},
      {false, [](KeldarSocket& s) { s.sendFace(0x01AB); }, "usrF[2][0]", "\n\\x01\\xAB"},
      {true, [](KeldarSocket& s) { s.sendAutr("bob:secret"); }, "rtua[11][0]", "\n(11 bytes not logged)"},
      {false, [](KeldarSocket& s) { s.sendOperatorRequest("x\x01y"); }, "susr[4][0]", "\n(4 bytes not logged)"},
      // Last: nothing is sent, or logged, after it.
      {false, [](KeldarSocket& s) { s.sendBye(); }, "bye [0][0]", "\n\\x"},
  };
  KeldarCrypt::InitializeEncryption();
  std::vector<std::pair<std::string, std::string>> log;
  KeldarSocketHooks::PacketLog = [&](const std::string& label, fw::Color colour, const std::string& text) {
    EXPECT_EQ(colour, KeldarSocket::kPacketSentColour);
    log.emplace_back(label, text);
  };
  Connection c;
  c.open();
  // Ping, usrF and bye are held back until log-on, so without this flag they would produce no log
  // entry.
  c.session->fullyloggedin = true;
  c.session->currentUserId = 1234;
  c.session->sendPing();
  EXPECT_TRUE(log.empty()) << "off unless logpackets is set";
  c.session->logpackets = 1;
  for (const auto& k : cases) {
    // No handshake takes place in this test, so the byte order is set by hand for each case.
    c.session->servertype = k.little;
    log.clear();
    k.send(*c.session);
    ASSERT_EQ(log.size(), 1u) << k.label;
    EXPECT_EQ(log[0].first, k.label);
    EXPECT_EQ(log[0].second, k.text);
  }
  KeldarSocketHooks::PacketLog = nullptr;
}

// A room description carries the room's password: only its type and length are logged. A
// transfer of megabytes shows its first 4,096 bytes and its length.
TEST(KeldarSocket, PacketLogEntryHidesRoomDescriptionsAndCutsLongBodies) {
  // Leaves the header's length and reference at zero. The byte counts expected in the log must
  // therefore come from the real size of the message and not from its length field.
  auto message = [](const char* type, size_t body) {
    std::string m(type, 4);
    m += std::string(8, '\0') + std::string(body, '\x5A');
    return m;
  };
  for (const char* type : {"room", "sRom"}) {
    auto [label, text] = KeldarSocket::PacketLogEntry(message(type, 300), false);
    EXPECT_EQ(label.substr(0, 4), type);
    EXPECT_EQ(text, "\n(300 bytes not logged)") << type;
  }
  // A room's entry password travels as a talk line; other talk is logged as it is.
  const std::string password = std::string("talk") + std::string(8, '\0') + "'roompassword off" + '\0';
  // 18 bytes are the quote mark, the 12 letters of roompassword, a space, "off" and the closing
  // NUL. Ordinary talk that merely says "off" is still written out in full.
  EXPECT_EQ(KeldarSocket::PacketLogEntry(password, false).second, "\n(18 bytes not logged)");
  const std::string talk = std::string("talk") + std::string(8, '\0') + "off" + '\0';
  EXPECT_EQ(KeldarSocket::PacketLogEntry(talk, false).second, "\n\\x6F\\x66\\x66\\x00");
  const size_t big = 3 * 1024 * 1024;
  auto [label, text] = KeldarSocket::PacketLogEntry(message("prPn", big), true);
  const std::string tail = "... (" + std::to_string(big) + " bytes)";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  // Takes off the leading newline and the closing note, leaving only the hex. At four characters a
  // byte, the 4,096 bytes shown make 16,384 characters.
  const std::string body = text.substr(1, text.size() - 1 - tail.size());
  EXPECT_EQ(body.size(), KeldarSocket::kPacketLogBytes * 4) << "\\x and two hex digits for each of 4,096 bytes";
  EXPECT_EQ(body.substr(0, 8), "\\x5A\\x5A");
  // Up to the cap nothing is cut.
  auto [l2, exact] = KeldarSocket::PacketLogEntry(message("prPn", KeldarSocket::kPacketLogBytes), true);
  EXPECT_EQ(exact.find("..."), std::string::npos);
  EXPECT_EQ(exact.size(), 1 + KeldarSocket::kPacketLogBytes * 4);
}

TEST(KeldarSocket, AlreadyConnectedNeedsAnotherLoggedOnTabOnTheSameServer) {
  Connection a, b;
  a.open();
  b.open();
  // Both sockets really connect to their local servers; only the names compared afterwards are
  // replaced. They differ in letter case alone and must count as the same server.
  a.session->Kaddy = "chat.example.test";
  b.session->Kaddy = "CHAT.Example.test";
  b.session->Kport = a.session->Kport = 9998;
  KeldarSocketHooks::OpenSessions = [&] {
    // The list holds a null entry and the asking session itself, and AlreadyConnected has to pass
    // over both.
    return std::vector<KeldarSocket*> {nullptr, a.session.get(), b.session.get()};
  };
  EXPECT_FALSE(a.session->AlreadyConnected()) << "the other tab has not sent its log-on yet";
  b.session->sentregi = true;
  EXPECT_TRUE(a.session->AlreadyConnected());
  EXPECT_FALSE(b.session->AlreadyConnected()) << "a tab is not its own other tab";
  // The same host on a different port counts as another server.
  b.session->Kport = 9999;
  EXPECT_FALSE(a.session->AlreadyConnected());
  KeldarSocketHooks::OpenSessions = nullptr;
  EXPECT_FALSE(a.session->AlreadyConnected());
}

}  // namespace
