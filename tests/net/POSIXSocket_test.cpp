/*
 * Drives POSIXSocket over real loopback connections against a scripted server that sends, waits,
 * closes or resets in a fixed order. Events reach the handlers while the run loop is pumped, so
 * each test starts a connection, pumps until a condition holds, and then compares the recorded
 * events, error codes and buffered bytes. The cases cover refused and malformed addresses, resets,
 * high descriptor numbers, and handlers that close, reconnect or destroy the socket they were
 * called from.
 */
#include "net/POSIXSocket.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "tests/net/NetTestHelpers.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TestEnv.h"

namespace {

struct Recorder {
  // The handlers capture this, so the recorder must stay where it is for as long as the socket can
  // raise events. A test that assigns a handler afterwards replaces the recorder's own and has to
  // record the event itself.
  explicit Recorder(POSIXSocket& s) {
    s.Connected = [this](POSIXSocket&) { events.push_back("connected"); };
    s.SendComplete = [this](POSIXSocket&) { events.push_back("sent"); };
    s.DataAvailable = [this](POSIXSocket& sock) {
      // TCP may deliver the same bytes in one piece or several, so a run of data events is stored
      // as one entry to keep the expected list stable.
      if (events.empty() || events.back() != "data") events.push_back("data");
      seen = sock.BytesAvailable();
    };
    s.Error = [this](POSIXSocket& sock) {
      events.push_back("error");
      errors.push_back(sock.LastErrorCode());
    };
  }
  std::vector<std::string> events;
  std::vector<int64_t> errors;
  int64_t seen = 0;
};

}  // namespace

TEST(POSIXSocket, ExchangesBytesAndKeepsThemAfterTheEndOfTheStream) {
  kc_test::ScriptedServer server;
  // The server holds its answer until four bytes have come, the length of "ping", so "data" cannot
  // be recorded ahead of "sent".
  server.WaitForReceived(4);
  server.Send("answer");
  server.Close();
  POSIXSocket s;
  Recorder r(s);
  s.Write("early");  // before Connect: dropped
  s.Connected = [&](POSIXSocket& sock) {
    r.events.push_back("connected");
    sock.Write("ping");  // goes out in the same tick
  };
  s.Connect("127.0.0.1", server.Port());
  EXPECT_TRUE(r.events.empty());  // even a quick connect is reported by the pump
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !r.errors.empty(); }, 20000));
  EXPECT_EQ(r.events, (std::vector<std::string> { "connected", "sent", "data", "error" }));
  EXPECT_EQ(r.errors, std::vector<int64_t> { POSIXSocket::kEndOfStream });
  EXPECT_EQ(server.Received(), "ping");
  EXPECT_FALSE(s.IsConnected());
  EXPECT_EQ(s.Address(), "127.0.0.1");
  EXPECT_EQ(s.Port(), server.Port());
  // The end of the stream leaves the buffer alone. Lookahead() removes nothing, Read(2) takes "an"
  // from the six bytes, Read(100) returns just the four that are left, and further reads give an
  // empty string.
  EXPECT_EQ(s.BytesAvailable(), 6);
  EXPECT_EQ(s.Lookahead(), "answer");
  EXPECT_EQ(s.Read(2), "an");
  EXPECT_EQ(s.Read(100), "swer");
  EXPECT_EQ(s.Read(1), "");
  EXPECT_EQ(s.ReadAll(), "");
}

TEST(POSIXSocket, ConnectFailuresRaiseError) {
  struct Case {
    std::string address;
    int port;
    int64_t code;
    bool insideConnect;
  } cases[] = {
    { "127.0.0.1", kc_test::UnusedPort(), ECONNREFUSED, false },
    { "999.1.1.1", 80, EINVAL, true },  // not an address: nothing is connected
    { "127.0.0", 80, EINVAL, true },
    { "localhost", 80, EINVAL, true },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    POSIXSocket s;
    Recorder r(s);
    s.Connect(c.address, c.port);
    // A malformed address raises its error before Connect() returns, whereas a refused connection
    // is reported later by the pump.
    EXPECT_EQ(!r.errors.empty(), c.insideConnect);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !r.errors.empty(); }, 20000));
    EXPECT_EQ(r.events, std::vector<std::string> { "error" });
    EXPECT_EQ(r.errors, std::vector<int64_t> { c.code });
    EXPECT_FALSE(s.IsConnected());
  }
}

TEST(POSIXSocket, HandlerThatClosesAtTheEndSeesNoErrorAndResetIsAnErrno) {
  kc_test::ScriptedServer server;
  server.Send("bye");
  server.Close();
  server.NextConnection();
  server.Send("x");
  server.Reset();
  POSIXSocket s;
  Recorder r(s);
  s.DataAvailable = [&](POSIXSocket& sock) {
    r.events.push_back("data");
    // Lookahead() leaves the bytes in place, so after Close() the socket still holds three of
    // them, which the wait below relies on.
    if (sock.Lookahead() == "bye") sock.Close();
  };
  s.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return s.BytesAvailable() == 3 && !s.IsConnected(); }, 20000));
  // Pumps a little longer so that an error raised late would still be caught.
  fw::DoEvents(100);
  EXPECT_TRUE(r.errors.empty());

  s.DataAvailable = nullptr;
  s.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !r.errors.empty(); }, 20000));
  // A reset, or the end of the stream when it came before the reset was noticed.
  EXPECT_TRUE(r.errors[0] == ECONNRESET || r.errors[0] == POSIXSocket::kEndOfStream) << r.errors[0];
}

TEST(POSIXSocket, WritingToAResetPeerIsAnError) {
  kc_test::ScriptedServer server;
  server.Reset();
  POSIXSocket s;
  Recorder r(s);
  s.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !r.events.empty(); }, 20000));
  const std::string block(65536, 'z');
  // The first writes can succeed locally before the reset is noticed, so blocks keep going out,
  // 200 at most (about 13 MB), with a pump after each to let the error surface.
  for (int i = 0; i < 200 && r.errors.empty(); ++i) {
    s.Write(block);
    fw::DoEvents(10);
  }
  ASSERT_FALSE(r.errors.empty());
  EXPECT_TRUE(r.errors[0] == EPIPE || r.errors[0] == ECONNRESET || r.errors[0] == POSIXSocket::kEndOfStream)
      << r.errors[0];
}

TEST(POSIXSocket, WorksWithDescriptorsPast1024) {
  rlimit lim {};
  getrlimit(RLIMIT_NOFILE, &lim);
  // An fd_set, as used by select(), covers only descriptors below 1024. The test needs numbers
  // past 1100, hence a hard limit of at least 1200.
  if (lim.rlim_max != RLIM_INFINITY && lim.rlim_max < 1200) GTEST_SKIP() << "descriptor limit too low";
  lim.rlim_cur = lim.rlim_max == RLIM_INFINITY ? 4096 : std::min<rlim_t>(lim.rlim_max, 4096);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lim), 0);
  kc_test::ScriptedServer server;
  server.WaitForReceived(4);
  server.Send("far");
  // Every number below 1100 taken, so the socket's descriptor lies above.
  std::vector<int> filler;
  while (filler.empty() || filler.back() < 1100) filler.push_back(::dup(0));
  POSIXSocket s;
  Recorder r(s);
  s.Write("");
  s.Connect("127.0.0.1", server.Port());
  // Written after Connect() but before the pump has reported the connection, and still delivered,
  // unlike a write made before Connect().
  s.Write("near");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return s.BytesAvailable() == 3 || !r.errors.empty(); }, 20000));
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(s.ReadAll(), "far");
  EXPECT_EQ(server.Received(), "near");
  for (int fd : filler) ::close(fd);
}

TEST(POSIXSocket, ConnectAgainOrDestroyFromAHandlerRaisesNothingMore) {
  kc_test::ScriptedServer server;
  server.Send("one");
  server.NextConnection();
  server.Send("two");
  server.Close();
  // Sockets an earlier test let go of are released a turn or two later: let them go first.
  net_test::SettleHTTPSockets();
  kc_test::RunLoopUntil([] { return POSIXSocket::LiveCount == 0; }, 3000);
  // The baseline is taken once older sockets have gone, so the comparison at the end shows that
  // this socket was released exactly once.
  const int64_t live = POSIXSocket::LiveCount;
  auto s = std::make_unique<POSIXSocket>();
  EXPECT_EQ(POSIXSocket::LiveCount, live + 1);
  Recorder r(*s);
  std::string got;
  s->DataAvailable = [&](POSIXSocket& sock) {
    got += sock.ReadAll();
    if (got == "one") sock.Connect("127.0.0.1", server.Port());  // drops the first connection silently
  };
  s->Error = [&](POSIXSocket& sock) {
    r.events.push_back("error");
    r.errors.push_back(sock.LastErrorCode());
    // Must stay the last statement: it destroys the socket that sock refers to, so the error code
    // is copied out first.
    s.reset();  // destroyed inside its own event
  };
  s->Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !s; }, 20000));
  fw::DoEvents(50);
  EXPECT_EQ(got, "onetwo") << r.errors[0];
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "error"), 1);
  EXPECT_EQ(POSIXSocket::LiveCount, live);
}
