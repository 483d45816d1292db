/*
 * Runs listeners and client sockets against each other over the loopback interface, all in one
 * process and on one run loop, which RunLoopUntil turns until a condition holds or its time is up.
 * Accepting hooks a listener and keeps the sockets it hands over with what they raised; Client
 * dials in and greets once connected. A test listens first, since the port to dial is read from
 * the listener afterwards, and then compares what both sides saw.
 */
#include "platform/net/TCPListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/net/TCPSocket.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestEnv.h"

namespace {

// Keeps every accepted socket and what it received.
struct Accepting {
  explicit Accepting(fw::TCPListener& listener) {
    // The accepted socket gets its handlers inside OnAccepted, before the loop goes on, so nothing
    // it raises later is missed. They capture this, so the object must stay where it is while the
    // loop turns.
    listener.OnAccepted = [this](fw::TCPListener&, std::shared_ptr<fw::TCPSocket> s) {
      s->OnConnected = [this](fw::TCPSocket& sock) {
        ++connected;
        sock.Write("welcome");
      };
      s->OnDataAvailable = [this](fw::TCPSocket& sock) { received += sock.ReadAll(); };
      s->OnError = [this](fw::TCPSocket&, int64_t code) { errors.push_back(code); };
      // Holding the pointer keeps the connection alive after the handler returns.
      sockets.push_back(std::move(s));
    };
  }
  std::vector<std::shared_ptr<fw::TCPSocket>> sockets;
  int connected = 0;
  std::string received;
  std::vector<int64_t> errors;
};

struct Client {
  // Settings and handlers all come before Connect. An empty ca adds no authority, which is how a
  // test gets a client that does not know the server's issuer.
  Client(const std::string& address, int64_t port, bool secure, const std::string& ca) {
    s.SetAddress(address);
    s.SetPort(port);
    s.SetSecure(secure);
    s.SetExtraCAFile(ca);
    s.OnConnected = [](fw::TCPSocket& sock) { sock.Write("hello"); };
    s.OnDataAvailable = [this](fw::TCPSocket& sock) { received += sock.ReadAll(); };
    s.OnError = [this](fw::TCPSocket&, int64_t code) { errors.push_back(code); };
    s.Connect();
  }
  fw::TCPSocket s;
  std::string received;
  std::vector<int64_t> errors;
};

}  // namespace

TEST(TCPListener, AcceptsPlainAndTlsConnectionsOnAFreePort) {
  const auto& certs = kc_test::TestCerts();
  struct Case {
    const char* name;
    std::string address;
    bool tls;
  } cases[] = { { "plain IPv4", "127.0.0.1", false }, { "plain IPv6", "::1", false }, { "TLS", "127.0.0.1", true } };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fw::TCPListener listener;
    listener.SetAddress(c.address);
    if (c.tls) listener.SetTLS(certs.serverCert, certs.serverKey);
    try {
      listener.Listen();
    } catch (const fw::IOException& e) {
      if (c.address == "::1") continue;  // no IPv6 loopback on this machine
      FAIL() << e.Message();
    }
    ASSERT_TRUE(listener.IsListening());
    ASSERT_GT(listener.Port(), 0);
    Accepting server(listener);
    Client client(c.address, listener.Port(), c.tls, certs.caFile);
    // Each side sends its greeting from OnConnected, so both texts arriving shows that both sides
    // came up, with TLS as without.
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return server.received == "hello" && client.received == "welcome"; },
                                      20000));
    EXPECT_EQ(server.connected, 1);
    ASSERT_EQ(server.sockets.size(), 1u);
    EXPECT_EQ(server.sockets[0]->Address(), c.address);
    // The server's view of the peer's port must be the client's own local port, which ties the two
    // sockets to one connection.
    EXPECT_EQ(server.sockets[0]->Port(), client.s.LocalPort());
    client.s.Close();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !server.errors.empty(); }, 20000));
    EXPECT_EQ(server.errors, std::vector<int64_t> { fw::TCPSocket::kLostConnection });
  }
}

TEST(TCPListener, TlsClientWithoutTheCARefusesTheServer) {
  fw::TCPListener listener;
  listener.SetTLS(kc_test::TestCerts().serverCert, kc_test::TestCerts().serverKey);
  listener.Listen();
  Accepting server(listener);
  Client client("127.0.0.1", listener.Port(), true, "");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !client.errors.empty(); }, 20000));
  EXPECT_EQ(client.errors, std::vector<int64_t> { fw::TCPSocket::kTLSError });
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !server.errors.empty(); }, 20000));
  // The server's socket was accepted but never raised OnConnected: for TLS that event waits for
  // the handshake, not just for the TCP connection.
  EXPECT_EQ(server.connected, 0);
}

TEST(TCPListener, ListenFailuresThrowWithTheFrameworksCodes) {
  // Stays listening through the loop, so that its port is taken when the first case asks for it.
  fw::TCPListener first;
  first.Listen();
  struct Case {
    const char* name;
    int64_t port;
    int64_t code;
  } cases[] = { { "in use", first.Port(), fw::TCPSocket::kAddressInUse }, { "bad port", 70000, fw::TCPSocket::kInvalidPort } };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fw::TCPListener second;
    second.SetPort(c.port);
    try {
      second.Listen();
      ADD_FAILURE() << "no exception";
    } catch (const fw::IOException& e) {
      EXPECT_EQ(e.ErrorNumber(), c.code);
    }
    EXPECT_FALSE(second.IsListening());
  }
}

TEST(TCPListener, StoppedListenerAcceptsNothing) {
  fw::TCPListener listener;
  listener.Listen();
  const int64_t port = listener.Port();
  int accepted = 0;
  listener.OnAccepted = [&](fw::TCPListener& self, std::shared_ptr<fw::TCPSocket>) {
    ++accepted;
    // Stops the listener from inside its own handler. The port was saved beforehand, so the second
    // client can still dial it and find it refused.
    self.StopListening();
  };
  Client first("127.0.0.1", port, false, "");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return accepted == 1; }, 20000));
  EXPECT_FALSE(listener.IsListening());
  Client second("127.0.0.1", port, false, "");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !second.errors.empty(); }, 20000));
  EXPECT_EQ(second.errors, std::vector<int64_t> { ECONNREFUSED });
  EXPECT_EQ(accepted, 1);
}
