/*
 * Drives fw::TCPSocket on the run loop against local servers and checks what it raises, in which
 * order and with which error code. ScriptedServer plays a list of steps set up before the client
 * connects, such as send, wait for bytes, close or reset; HttpTestServer stands at the other end
 * where TLS is needed. A test sets address, port and handlers, calls Connect and turns the loop
 * until the awaited event has come. Where nothing more may come, it turns the loop a little longer
 * before checking.
 */
#include "platform/net/TCPSocket.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/HttpTestServer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestEnv.h"

namespace {

// Records what a socket raised, in order.
struct Recorder {
  // Takes over four of the socket's handlers. A test that sets one of them again replaces the
  // recording for that event, and must add to events or received itself if it wants to check them.
  // The handlers capture this, so the recorder has to outlive any turn of the loop that can raise
  // them.
  explicit Recorder(fw::TCPSocket& s) : socket(s) {
    s.OnConnected = [this](fw::TCPSocket&) { events.push_back("connected"); };
    s.OnError = [this](fw::TCPSocket& sock, int64_t code) {
      errors.push_back(code);
      events.push_back("error");
      connectedAtError = sock.IsConnected();
    };
    s.OnDataAvailable = [this](fw::TCPSocket& sock) { received += sock.ReadAll(); };
    s.OnSendComplete = [this](fw::TCPSocket&, bool) { ++sendCompletes; };
  }
  fw::TCPSocket& socket;
  std::vector<std::string> events;
  std::vector<int64_t> errors;
  std::string received;
  int sendCompletes = 0;
  // Starts as true, so a check for false passes only if OnError ran and found the socket already
  // disconnected.
  bool connectedAtError = true;
};

// Bytes that show a lost or shifted block. With i * 7 alone the text would repeat every 256 bytes,
// and a missing block of that size would go unseen; i / 251 breaks the period. So s[0] is 0, while
// s[256] is (1792 + 1) & 0xff = 1.
std::string pattern(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
  return s;
}

using kc_test::UnusedPort;

void aim(fw::TCPSocket& s, const std::string& address, int64_t port) {
  s.SetAddress(address);
  s.SetPort(port);
}

}  // namespace

TEST(TCPSocket, ExchangesBytesBothWaysAndReportsEndpoints) {
  kc_test::ScriptedServer server;
  server.Send("hello", 1, 5);
  server.SendPieces({ " th", "ere" }, 20);
  // The "!" is held back until four bytes have come in, so its arrival at the client shows that
  // "ping" went through first.
  server.WaitForReceived(4);
  server.Send("!");
  fw::TCPSocket s;
  Recorder r(s);
  aim(s, "127.0.0.1", server.Port());
  s.Connect();
  EXPECT_TRUE(r.events.empty()) << "nothing is raised inside Connect";
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return s.IsConnected(); }, 20000));
  EXPECT_EQ(s.RemoteAddress(), "127.0.0.1");
  EXPECT_GT(s.LocalPort(), 0);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return r.received == "hello there"; }, 20000));
  s.Write("pi");
  s.Write("ng");
  ASSERT_TRUE(server.WaitForBytes(4));
  EXPECT_EQ(server.Received(), "ping");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return r.received == "hello there!"; }, 20000));
  EXPECT_EQ(r.events, std::vector<std::string> { "connected" });
  // Two writes may finish as one, so the count of completions has a lower bound only.
  EXPECT_GE(r.sendCompletes, 1);
}

TEST(TCPSocket, BufferedBytesStayUntilReadAndSurviveThePeersClose) {
  kc_test::ScriptedServer server;
  server.Send("abcdefgh");
  server.Close();
  fw::TCPSocket s;
  std::vector<int64_t> errors;
  int dataEvents = 0;
  // Leaving the bytes unread must neither lose them nor hold back the report of the peer's close.
  s.OnDataAvailable = [&](fw::TCPSocket&) { ++dataEvents; };  // reads nothing
  s.OnError = [&](fw::TCPSocket& sock, int64_t code) {
    errors.push_back(code);
    EXPECT_FALSE(sock.IsConnected());
  };
  aim(s, "127.0.0.1", server.Port());
  s.Connect();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !errors.empty(); }, 20000));
  EXPECT_GE(dataEvents, 1) << "data comes before the loss is reported";
  EXPECT_EQ(errors, std::vector<int64_t> { fw::TCPSocket::kLostConnection });
  EXPECT_EQ(s.BytesAvailable(), 8);
  // Lookahead shows the bytes without taking them: the reads after it still get "abc" and then the
  // other five, although 100 were asked for.
  EXPECT_EQ(s.Lookahead(), "abcdefgh");
  EXPECT_EQ(s.Read(3), "abc");
  EXPECT_EQ(s.Read(100), "defgh");
  EXPECT_EQ(s.BytesAvailable(), 0);
}

TEST(TCPSocket, PeerCloseOrResetGivesLostConnection) {
  for (bool reset : { false, true }) {
    SCOPED_TRACE(reset ? "reset" : "close");
    kc_test::ScriptedServer server;
    server.Send("x");
    if (reset) {
      // Waits for the client's "y", which OnConnected writes, so the reset hits a connection that
      // is up on both sides.
      server.WaitForReceived(1);
      server.Reset();
    } else {
      server.Close();
    }
    fw::TCPSocket s;
    Recorder r(s);
    aim(s, "127.0.0.1", server.Port());
    // Replaces the recorder's handler, so "connected" is not recorded here; the test looks at the
    // errors alone.
    s.OnConnected = [&](fw::TCPSocket& sock) { sock.Write("y"); };
    s.Connect();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !r.errors.empty(); }, 20000));
    EXPECT_EQ(r.errors, std::vector<int64_t> { fw::TCPSocket::kLostConnection });
    EXPECT_FALSE(r.connectedAtError);
    // Gives a second report of the same loss the chance to show up; there must be just one.
    fw::DoEvents(50);
    EXPECT_EQ(r.errors.size(), 1u);
  }
}

TEST(TCPSocket, ConnectFailuresArriveAsErrorsOnTheLoop) {
  struct Case {
    const char* name;
    std::string address;
    int64_t port;
    // A refusal by the system keeps its errno value, while failures found by the socket have codes
    // of the framework.
    int64_t code;
  } cases[] = {
    { "refused", "127.0.0.1", UnusedPort(), ECONNREFUSED },
    { "name not found", "no-such-host.invalid", 80, fw::TCPSocket::kNameResolutionError },
    { "port zero", "127.0.0.1", 0, fw::TCPSocket::kInvalidPort },
    { "port too large", "127.0.0.1", 70000, fw::TCPSocket::kInvalidPort },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fw::TCPSocket s;
    Recorder r(s);
    aim(s, c.address, c.port);
    s.Connect();
    // Even a port outside 1 to 65535, which needs no network to be found wrong, is reported from
    // the loop and not from within Connect.
    EXPECT_TRUE(r.errors.empty());
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !r.errors.empty(); }, 30000));
    EXPECT_EQ(r.errors, std::vector<int64_t> { c.code });
    EXPECT_EQ(s.LastErrorCode(), c.code);
    EXPECT_FALSE(s.IsConnected());
  }
}

TEST(TCPSocket, HostNameIsResolvedWithoutBlockingAndTriesEachAddress) {
  // "localhost" may give ::1 first; the server listens on IPv4 only, so that address fails
  // and the next one must be tried.
  kc_test::ScriptedServer server;
  server.Send("hi");
  fw::TCPSocket s;
  Recorder r(s);
  aim(s, "localhost", server.Port());
  s.Connect();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return r.received == "hi"; }, 30000));
  EXPECT_EQ(s.RemoteAddress(), "127.0.0.1");
  // The address that failed on the way is not reported, since a later one worked.
  EXPECT_TRUE(r.errors.empty());
}

TEST(TCPSocket, ConnectWhileConnectedIsAnInvalidStateAndKeepsTheConnection) {
  kc_test::ScriptedServer server;
  server.WaitForReceived(2);
  server.Send("ok");
  fw::TCPSocket s;
  Recorder r(s);
  aim(s, "127.0.0.1", server.Port());
  s.Connect();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return s.IsConnected(); }, 20000));
  // The second Connect must fail without touching the first connection. The server sends "ok" only
  // after two bytes, so the exchange of "go" and "ok" below shows that both directions still work.
  s.Connect();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !r.errors.empty(); }, 20000));
  EXPECT_EQ(r.errors, std::vector<int64_t> { fw::TCPSocket::kInvalidState });
  EXPECT_TRUE(s.IsConnected());
  s.Write("go");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return r.received == "ok"; }, 20000));
}

// A megabyte must arrive whole and in order however the other side reads it.
TEST(TCPSocket, MegabyteArrivesWholeWithSlowOrFastReaders) {
  const std::string big = pattern(1 << 20);
  // The chunk sets how the reading side takes the bytes: one at a time or in large blocks.
  for (size_t chunk : { size_t(1), size_t(65536) }) {
    SCOPED_TRACE(chunk);
    {  // client writes, server reads
      kc_test::ScriptedServer server;
      server.SetReadChunk(chunk);
      fw::TCPSocket s;
      Recorder r(s);
      int64_t progressed = 0;
      // Each event tells how much was sent since the one before, so the amounts are summed; the
      // sum must come to 1048576, with no byte counted twice or left out.
      s.OnSendProgress = [&](fw::TCPSocket&, int64_t sent, int64_t) { progressed += sent; };
      aim(s, "127.0.0.1", server.Port());
      s.Connect();
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return s.IsConnected(); }, 20000));
      // Two writes of unequal size must join without a gap or a swap, even if the second is queued
      // while the first is still going out.
      s.Write(big.substr(0, 1000));
      s.Write(big.substr(1000));
      ASSERT_TRUE(server.WaitForBytes(big.size(), 120000));
      // Compared inside EXPECT_TRUE, so that a failure does not print a megabyte of bytes.
      EXPECT_TRUE(server.Received() == big);
      EXPECT_EQ(progressed, static_cast<int64_t>(big.size()));
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return r.sendCompletes > 0; }, 20000));
      EXPECT_EQ(s.BytesLeftToSend(), 0);
    }
    {  // server writes, client reads
      kc_test::ScriptedServer server;
      server.Send(big, chunk == 1 ? 1000 : 0);
      fw::TCPSocket s;
      std::string got;
      s.OnDataAvailable = [&](fw::TCPSocket& sock) {
        if (chunk == 1) {
          while (sock.BytesAvailable() > 0) got += sock.Read(1);
        } else {
          got += sock.ReadAll();
        }
      };
      aim(s, "127.0.0.1", server.Port());
      s.Connect();
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return got.size() >= big.size(); }, 120000));
      EXPECT_TRUE(got == big);
    }
  }
}

// A fast peer cannot hold the loop: one event takes at most a mebibyte, and what is left
// comes on the next pass, after the loop has run its other work.
TEST(TCPSocket, OneEventReadsAtMostAMebibyte) {
  // 64 MiB, so at 1 MiB an event the data needs at least 64 events.
  const size_t total = size_t(64) << 20;
  kc_test::ScriptedServer server;
  server.Send(std::string(total, 'z'), 1 << 20);
  fw::TCPSocket s;
  size_t got = 0, most = 0;
  s.OnDataAvailable = [&](fw::TCPSocket& sock) {
    // ReadAll empties the buffer each time, so n is what came in since the last event and not a
    // backlog.
    const size_t n = sock.ReadAll().size();
    got += n;
    most = std::max(most, n);
  };
  aim(s, "127.0.0.1", server.Port());
  s.Connect();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return got >= total; }, 120000));
  EXPECT_EQ(got, total);
  EXPECT_LE(most, size_t(1) << 20);
}

TEST(TCPSocket, NoEventAfterCloseAndHandlersMayDestroyTheSocket) {
  {  // Close inside the data handler: the peer's close that follows is never reported.
    kc_test::ScriptedServer server;
    server.Send("data");
    server.Close();
    fw::TCPSocket s;
    Recorder r(s);
    // Replaces the recorder's handler but still fills its received text, which the wait below
    // looks at.
    s.OnDataAvailable = [&](fw::TCPSocket& sock) {
      r.received += sock.ReadAll();
      sock.Close();
    };
    aim(s, "127.0.0.1", server.Port());
    s.Connect();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !r.received.empty(); }, 20000));
    fw::DoEvents(100);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_FALSE(s.IsConnected());
  }
  {  // Destroyed from inside its own handler, with the peer's close in the same round.
    kc_test::ScriptedServer server;
    server.Send("bye");
    server.Close();
    auto owned = std::make_unique<fw::TCPSocket>();
    bool destroyed = false;
    owned->OnDataAvailable = [&](fw::TCPSocket&) {
      // Destroying the socket here must also drop what it had yet to raise; the handler below
      // fails the test if the peer's close is still reported.
      owned.reset();
      destroyed = true;
    };
    owned->OnError = [&](fw::TCPSocket&, int64_t) { ADD_FAILURE() << "error after destruction"; };
    aim(*owned, "127.0.0.1", server.Port());
    owned->Connect();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return destroyed; }, 20000));
    fw::DoEvents(100);
  }
  {  // Closed while the lookup or connect is under way: nothing arrives.
    for (const char* address : { "no-such-host.invalid", "127.0.0.1" }) {
      fw::TCPSocket s;
      Recorder r(s);
      // Nothing listens on this port, so without the Close an error would follow for the numeric
      // address as well as for the unknown name.
      aim(s, address, UnusedPort());
      s.Connect();
      s.Close();
      fw::DoEvents(200);
      EXPECT_TRUE(r.events.empty()) << address;
    }
  }
}

// GLib polls with poll(), so a descriptor number past FD_SETSIZE must work.
TEST(TCPSocket, WorksWithDescriptorsPast1024) {
  rlimit lim {};
  getrlimit(RLIMIT_NOFILE, &lim);
  // The test needs descriptors up to 1100 and some beyond for the server and the socket, so a hard
  // limit below 1200 leaves too little room.
  if (lim.rlim_max != RLIM_INFINITY && lim.rlim_max < 1200) GTEST_SKIP() << "descriptor limit too low";
  // A process may raise its soft limit up to the hard one without privileges, so the value asked
  // for is capped there.
  lim.rlim_cur = lim.rlim_max == RLIM_INFINITY ? 4096 : std::min<rlim_t>(lim.rlim_max, 4096);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lim), 0);
  // dup returns the lowest free number, so duplicating until 1100 is reached fills the gaps below,
  // and the descriptors opened next land past 1024.
  std::vector<int> filler;
  while (filler.empty() || filler.back() < 1100) filler.push_back(::dup(0));
  kc_test::ScriptedServer server;
  server.Send("far");
  fw::TCPSocket s;
  Recorder r(s);
  aim(s, "127.0.0.1", server.Port());
  s.Connect();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return r.received == "far"; }, 20000));
  s.Write("back");
  EXPECT_TRUE(server.WaitForBytes(4));
  for (int fd : filler) ::close(fd);
}

namespace {
kc_test::HttpReply hello(const kc_test::HttpRequest& req) {
  return kc_test::HttpReply::Full(200, "hello over " + req.path);
}
}  // namespace

TEST(TCPSocket, SecureConnectionVerifiesChainAndName) {
  const auto& certs = kc_test::TestCerts();
  kc_test::HttpTestServer good(hello, true);
  // Its certificate comes from the same CA but names another host, so the chain holds and only the
  // name can make the connection fail.
  kc_test::HttpTestServer wrongName(hello, true, certs.wrongNameCert, certs.wrongNameKey);
  struct Case {
    const char* name;
    // The rows only refer to the servers, which therefore have to be declared before the table and
    // live as long as it does.
    const kc_test::HttpTestServer& server;
    std::string address;
    std::string tlsName;
    std::string caFile;
    bool succeeds;
  } cases[] = {
    { "numeric address", good, "127.0.0.1", "", certs.caFile, true },
    { "host name", good, "localhost", "", certs.caFile, true },
    { "certificate for another name", wrongName, "127.0.0.1", "", certs.caFile, false },
    { "unknown CA", good, "127.0.0.1", "", "", false },
    // A caller that resolved the name itself: the name is checked, not the address.
    { "resolved, name matches", wrongName, "127.0.0.1", "wrong-name.invalid", certs.caFile, true },
    { "resolved, name differs", wrongName, "127.0.0.1", "localhost", certs.caFile, false },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fw::TCPSocket s;
    Recorder r(s);
    aim(s, c.address, c.server.Port());
    s.SetSecure(true);
    s.SetExtraCAFile(c.caFile);
    s.SetTLSHostName(c.tlsName);
    // Takes the recorder's place and so notes "connected" itself. A refused certificate must leave
    // "error" as the sole event: the request is never sent to a server that failed the check.
    s.OnConnected = [&](fw::TCPSocket& sock) {
      r.events.push_back("connected");
      sock.Write("GET /tls HTTP/1.1\r\nHost: x\r\n\r\n");
    };
    s.Connect();
    ASSERT_TRUE(kc_test::RunLoopUntil(
        [&] { return !r.errors.empty() || r.received.find("hello over /tls") != std::string::npos; }, 20000));
    if (c.succeeds) {
      EXPECT_TRUE(r.errors.empty()) << s.LastErrorMessage();
      EXPECT_EQ(r.received.rfind("HTTP/1.1 200", 0), 0u);
    } else {
      EXPECT_EQ(r.errors, std::vector<int64_t> { fw::TCPSocket::kTLSError });
      EXPECT_TRUE(r.events == std::vector<std::string> { "error" });
      // Other TLS faults share the code, so the message must also speak of verification.
      EXPECT_NE(s.LastErrorMessage().find("verif"), std::string::npos) << s.LastErrorMessage();
    }
  }
}

TEST(TCPSocket, SecurePeerCloseGivesLostConnectionAfterTheData) {
  kc_test::HttpTestServer server([](const kc_test::HttpRequest&) {
    auto reply = kc_test::HttpReply::Full(200, std::string(100000, 'z'));
    reply.close = true;
    return reply;
  }, true);
  fw::TCPSocket s;
  Recorder r(s);
  aim(s, "127.0.0.1", server.Port());
  s.SetSecure(true);
  s.SetExtraCAFile(kc_test::TestCerts().caFile);
  s.OnConnected = [&](fw::TCPSocket& sock) { sock.Write("GET / HTTP/1.1\r\nHost: x\r\n\r\n"); };
  s.Connect();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !r.errors.empty(); }, 20000));
  EXPECT_EQ(r.errors, std::vector<int64_t> { fw::TCPSocket::kLostConnection });
  // The size of the body: all that was received, less the head and the four bytes of the blank
  // line. With a head of 60 bytes, 100064 - 60 - 4 gives 100000. The loss was reported only after
  // all of it had arrived.
  EXPECT_EQ(r.received.size() - r.received.find("\r\n\r\n") - 4, 100000u);
}

// Writing on after the peer reset the connection must end in Error 102, not in SIGPIPE.
TEST(TCPSocket, WritingToAResetPeerIsALostConnection) {
  // 8 MiB in one write, while the plain server resets after 1000 bytes, so most of it is still to
  // be sent when the connection goes.
  const std::string flood = pattern(8 << 20);
  for (bool secure : { false, true }) {
    SCOPED_TRACE(secure ? "TLS" : "plain");
    kc_test::ScriptedServer plain;
    plain.WaitForReceived(1000);
    plain.Reset();
    kc_test::HttpTestServer tls([](const kc_test::HttpRequest&) {
      kc_test::HttpReply reply;
      reply.reset = true;
      return reply;
    }, true);
    fw::TCPSocket s;
    Recorder r(s);
    aim(s, "127.0.0.1", secure ? tls.Port() : plain.Port());
    s.SetSecure(secure);
    s.SetExtraCAFile(kc_test::TestCerts().caFile);
    s.OnConnected = [&](fw::TCPSocket& sock) { sock.Write("GET / HTTP/1.1\r\n\r\n" + flood); };
    s.Connect();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !r.errors.empty(); }, 30000));
    EXPECT_EQ(r.errors, std::vector<int64_t> { fw::TCPSocket::kLostConnection });
  }
}

// A handler that waits in a loop of its own (a modal window) holds up its connection: no more
// of it is read inside, unless the handler opened a NestedReading on a socket that allows
// one. The connection may be closed or the socket destroyed inside; the reading then ends.
TEST(TCPSocket, AHandlersWaitReadsItsConnectionOnlyInsideANestedReading) {
  enum class Inside { Nothing, Close, Destroy };
  struct Case {
    bool allowed, scoped;
    Inside then;
    bool readInside;
  } cases[] = {
      {true, true, Inside::Nothing, true},  {true, false, Inside::Nothing, false}, {false, true, Inside::Nothing, false},
      {true, true, Inside::Close, true},    {true, true, Inside::Destroy, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.allowed) + std::to_string(c.scoped) + std::to_string(int(c.then)));
    kc_test::ScriptedServer server;
    server.Send("a");
    server.WaitForReceived(1);
    server.Send("b");
    // Held by pointer so that the handler can destroy the socket in the middle of its own wait.
    auto s = std::make_unique<fw::TCPSocket>();
    s->SetNestedReading(c.allowed);
    std::string received, inside;
    // Tells a call raised during the wait, where it is 1, from one raised by the outer loop. It
    // lives outside the socket, as does everything checked after the wait, since the socket may be
    // gone by then.
    int depth = 0;
    bool waited = false;
    s->OnDataAvailable = [&](fw::TCPSocket& sock) {
      const std::string got = sock.ReadAll();
      received += got;
      if (depth > 0) {
        inside += got;
        if (c.then == Inside::Close) sock.Close();
        if (c.then == Inside::Destroy) s.reset();
        return;
      }
      // When "b" was not read inside, it comes in a later call at depth 0, which must not start a
      // second wait.
      if (got.find('a') == std::string::npos) return;
      ++depth;
      {
        std::optional<fw::TCPSocket::NestedReading> reading;
        // Lasts to the end of the block and so covers the whole wait. It has an effect only if the
        // socket allows nested reading; the third case opens one without that and must read
        // nothing inside.
        if (c.scoped) reading.emplace();
        // Releases the server's "b", which therefore cannot arrive before the handler is about to
        // wait.
        sock.Write("w");
        // Once the server has sent the rest it waits on the socket: a reader that may read
        // it has done so by the next pass of the loop.
        waited = kc_test::RunLoopUntil([&] { return server.ScriptDone() && (!c.readInside || !inside.empty()); });
        // One more pass, in which a socket that must not read would show it by filling inside.
        fw::DoEvents();
      }
      --depth;
    };
    aim(*s, "127.0.0.1", server.Port());
    s->Connect();
    // Holds in all the cases: "b" is added to received before an inner call closes or destroys the
    // socket, and otherwise comes once the handler has returned.
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return received.find('b') != std::string::npos; }));
    EXPECT_TRUE(waited);
    EXPECT_EQ(inside, c.readInside ? "b" : "");
    if (c.then == Inside::Close) {
      EXPECT_FALSE(s->IsConnected());
    }
    if (c.then == Inside::Destroy) {
      EXPECT_EQ(s, nullptr);
    }
  }
}
