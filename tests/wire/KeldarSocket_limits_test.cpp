// What a hostile server cannot make the chat socket hold: an opening that never becomes
// the handshake ends the connection once it is 64 bytes long.
#include <gtest/gtest.h>

#include "tests/support/ScriptedServer.h"
#include "tests/support/TestEnv.h"
#include "tests/wire/WireMessages.h"
#include "wire/KeldarSocket.h"
#include "wire/KeldarSocketHooks.h"

namespace {

struct Session : KeldarSocket {
  int connected = 0;
  std::vector<int64_t> errors;
  void Event_ServerConnected() override { ++connected; }
  void Event_SocketError(int64_t code) override { errors.push_back(code); }
};

// ServerConnected is raised before any handshake, so the test can wait for it and then send bytes
// that never form an opening. 63 bytes must leave the connection up; 64 bytes and 8 MiB must both
// end it as a lost connection with a logged protocol error.
TEST(KeldarSocketLimits, AnOpeningThatIsNoHandshakeEndsTheConnectionAt64Bytes) {
  std::vector<std::string> logged;
  KeldarSocketHooks::DebugLog = [&](int64_t, const std::string& text, uint32_t) { logged.push_back(text); };
  for (size_t sent : { size_t(63), size_t(64), size_t(8) << 20 }) {
    SCOPED_TRACE(sent);
    logged.clear();
    kc_test::ScriptedServer server;
    Session session;
    session.SetAddress("127.0.0.1");
    session.SetPort(server.Port());
    session.Connect();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return session.connected == 1; }, 20000));
    const double before = kc_test::ResidentMiB();
    server.Send(std::string(sent, 'H'), 65536);
    if (sent < 64) {
      // Nothing signals that a short opening was accepted, so the loop runs for a while to let a
      // wrong disconnect show itself.
      fw::DoEvents(200);
      EXPECT_TRUE(session.errors.empty()) << "a short opening waits";
      EXPECT_TRUE(session.IsConnected());
      continue;
    }
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !session.errors.empty(); }, 20000));
    EXPECT_EQ(session.errors[0], fw::TCPSocket::kLostConnection);
    EXPECT_FALSE(session.IsConnected());
    EXPECT_FALSE(session.ryit);
    bool found = false;
    for (const auto& line : logged) found |= line.find("protocol error") != std::string::npos;
    EXPECT_TRUE(found);
    // Sending 8 MiB must not be mirrored by buffers that keep growing.
    if (kc_test::kResidentSizeMeaningful) { EXPECT_LT(kc_test::ResidentMiB() - before, 32.0); }
  }
  // The hook holds a reference to the local vector logged, so it must be gone before the test
  // returns.
  KeldarSocketHooks::DebugLog = nullptr;
}

}  // namespace
