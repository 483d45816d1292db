/*
 * Exercises the path from a host name to a connected socket: the server name list, remembered
 * addresses, the dig and host lookups, and then the TCP or TLS connect. Fake tools supply the
 * lookup results and count their runs, a log capture shows which route was taken, and a loopback
 * server accepts the connections. DNS program paths, remembered addresses, the log sink and the
 * name list are shared by the whole process, so helper objects hold most of these settings for the
 * length of a scope.
 */
#include "net/TCPDNSSocket.h"

#include <gtest/gtest.h>


#include <cerrno>
#include <memory>
#include <vector>

#include "net/DNS.h"
#include "core/Pref.h"
#include "tests/net/NetTestHelpers.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"

using net_test::Loopback;
using net_test::settled;
using net_test::TestSocket;

namespace {

// Puts the server name list back as it was.
struct KdnsScope {
  explicit KdnsScope(Globals::TextMap t) { Pref::kdns = std::move(t); }
  ~KdnsScope() { Pref::kdns.reset(); }
};

}  // namespace

TEST(TCPDNSSocket, ConnectsToALoopbackServerByNameOrAddress) {
  net_test::FakeTools tools;  // "localhost" must not need them
  Loopback server;
  struct Case {
    const char* address;
    bool chat;
  } cases[] = { { "localhost", false }, { "localhost", true }, { "127.0.0.1", false }, { " \t127.0.0.1  ", true } };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    net_test::LogCapture log;
    TestSocket s(c.chat);
    s.SetAddress(c.address);
    s.ConnectDNS(true, server.Port());
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return settled(s); }, 20000));
    EXPECT_EQ(s.connected, 1);
    EXPECT_TRUE(s.errors.empty());
    EXPECT_EQ(s.Address(), "127.0.0.1");
    EXPECT_EQ(s.Port(), server.Port());
    if (std::string(c.address) == "localhost") {
      EXPECT_TRUE(log.HasPart("dns: localhost -> 127.0.0.1"));  // looked up or remembered
      EXPECT_TRUE(log.Has("tcp: calling connect(127.0.0.1:" + std::to_string(server.Port()) + ") Secure=False"));
    }
    // The chat tab's retry: the resolved address connects again at once, port kept.
    s.Close();
    // Emptied so that the check for "dns: " lines sees the second connect alone, not the lookup of
    // the first.
    log.lines.clear();
    s.ConnectDNS(true, 0);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return s.connected == 2 || !s.errors.empty(); }, 20000));
    EXPECT_TRUE(s.errors.empty());
    EXPECT_FALSE(log.HasPart("dns: "));
  }
  EXPECT_TRUE(tools.Calls("dig").empty());
}

TEST(TCPDNSSocket, NameThatDoesNotResolveGives103WithoutBlocking) {
  net_test::FakeTools tools;
  // No output is set for dig, so it prints nothing, and the text given to host carries no address
  // either.
  tools.Output("host", "Host nothere.invalid not found: 3(NXDOMAIN)\n");
  for (bool chat : { false, true }) {
    SCOPED_TRACE(chat ? "chat server" : "other");
    net_test::LogCapture log;
    TestSocket s(chat);
    s.SetAddress(chat ? "chat-nothere.invalid" : "nothere.invalid");
    s.ConnectDNS(true, 9998);
    EXPECT_TRUE(s.errors.empty());  // the lookup runs in the background for chat servers too
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return settled(s); }, 20000));
    EXPECT_EQ(s.errors, std::vector<int64_t> { 103 });
    EXPECT_EQ(s.connected, 0);
    EXPECT_TRUE(log.Has(std::string("dns: FAILED to resolve ") + (chat ? "chat-" : "") + "nothere.invalid"));
  }
  // A chat-server host of the wrong shape starts no tool and fails the same way.
  TestSocket bad(true);
  bad.SetAddress("-oops.invalid");
  bad.ConnectDNS(true, 9998);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return settled(bad); }, 20000));
  EXPECT_EQ(bad.errors, std::vector<int64_t> { 103 });
  // One dig run for each of the two names in the loop; the name with the leading dash added none.
  EXPECT_EQ(tools.Calls("dig").size(), 2u);
}

TEST(TCPDNSSocket, ServerNameListIsAppliedBeforeConnecting) {
  net_test::FakeTools tools;
  Loopback server;
  const std::string target = "127.0.0.1:" + std::to_string(server.Port());
  KdnsScope list({ { "welcome.invalid:9998", target },
                   { "same.invalid:9998", "same.invalid:9998" },
                   { "twocolons.invalid:9998", target + ":1" } });
  struct Case {
    const char* address;
    int64_t port;
    bool mapped;
  } cases[] = {
    { "welcome.invalid", 9998, true },
    { "WELCOME.invalid", 9998, true },   // names ignore letter case
    { "welcome.invalid", 0, false },     // port 0 keeps the port and skips the list
    { "welcome.invalid", 9999, false },  // another port is another entry
    { "same.invalid", 9998, false },
    { "twocolons.invalid", 9998, false },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.address) + ":" + std::to_string(c.port));
    net_test::LogCapture log;
    TestSocket s;
    // Set first so that the row with port 0 keeps 9998. That would match the list entry, so its
    // failure to connect shows that the list was skipped and not merely missed.
    s.SetPort(9998);
    s.SetAddress(c.address);
    s.ConnectDNS(true, c.port);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return settled(s); }, 20000));
    if (c.mapped) {
      EXPECT_EQ(s.connected, 1);
      EXPECT_EQ(s.Port(), server.Port());
      EXPECT_TRUE(log.Has(std::string("kdns: ") + c.address + ":9998 -> " + target));
      EXPECT_FALSE(log.HasPart("dns: resolving"));
    } else {
      // The fake tools have no output here, so any name that reaches the lookup ends with 103.
      EXPECT_EQ(s.errors, std::vector<int64_t> { 103 });  // went on to the lookup
      EXPECT_FALSE(log.HasPart("kdns: "));
    }
  }
}

TEST(TCPDNSSocket, RememberedAddressSkipsTheLookupExceptForChatServers) {
  net_test::FakeTools tools;
  tools.Output("dig", "127.0.0.1\n");
  Loopback server;
  DNS::DigRemember("remembered.invalid", "127.0.0.1");
  struct Case {
    bool chat;
    bool allowRemembered;
    bool usesRemembered;
  } cases[] = { { false, true, true }, { false, false, false }, { true, true, false } };
  // Counts the dig runs expected so far: 0 after the first row, 1 after the second, where
  // remembered addresses are not allowed, and 2 after the chat row, which looks the name up even
  // though they are.
  size_t digRuns = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.chat) + std::to_string(c.allowRemembered));
    net_test::LogCapture log;
    TestSocket s(c.chat);
    s.SetAddress("remembered.invalid");
    s.ConnectDNS(c.allowRemembered, server.Port());
    // Checked before any pumping, because the choice between the remembered address and a lookup
    // is made inside ConnectDNS().
    EXPECT_EQ(s.cachedDNSused, c.usesRemembered);
    EXPECT_EQ(log.Has("dns: remembered.invalid -> 127.0.0.1 (remembered)"), c.usesRemembered);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return settled(s); }, 20000));
    EXPECT_EQ(s.connected, 1);
    if (!c.usesRemembered) ++digRuns;
    EXPECT_EQ(tools.Calls("dig").size(), digRuns);
  }
}

TEST(TCPDNSSocket, StaleRememberedAddressIsRetriedOnceWithAFreshLookup) {
  net_test::FakeTools tools;
  tools.Output("dig", "127.0.0.1\n");
  net_test::LogCapture log;
  DNS::DigRemember("stale.invalid", "127.0.0.1");
  TestSocket s;
  s.SetAddress("stale.invalid");
  // The remembered address is refused, dig runs once and gives the same address, and that is
  // refused too. Only the second refusal reaches the error handler.
  s.ConnectDNS(true, kc_test::UnusedPort());  // nothing listens: refused on both tries
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !s.errors.empty(); }, 20000));
  // Leaves time for a third try or a second error to show up before the counts are checked.
  fw::DoEvents(300);
  EXPECT_EQ(s.errors, std::vector<int64_t> { ECONNREFUSED });
  EXPECT_EQ(tools.Calls("dig").size(), 1u);
  EXPECT_TRUE(log.Has("dns: stale.invalid -> 127.0.0.1 (remembered)"));
  // Has() compares whole lines, so this matches only the fresh lookup and not the remembered line
  // checked above.
  EXPECT_TRUE(log.Has("dns: stale.invalid -> 127.0.0.1"));
  EXPECT_FALSE(s.cachedDNSused);
}

TEST(TCPDNSSocket, TLSChecksTheNameTheCallerGaveNotTheResolvedAddress) {
  const auto& certs = kc_test::TestCerts();
  kc_test::HttpTestServer server([](const kc_test::HttpRequest&) { return kc_test::HttpReply::Full(200, "ok"); },
                                 true, certs.wrongNameCert, certs.wrongNameKey);
  net_test::FakeTools tools;
  tools.Output("dig", "127.0.0.1\n");
  DNS::DigRemember("wrong-name.invalid", "127.0.0.1");
  struct Case {
    const char* name;
    const char* address;
    bool allowRemembered;
    bool verifies;
  } cases[] = {
    { "remembered address", "wrong-name.invalid", true, true },
    { "looked-up address", "wrong-name.invalid", false, true },
    { "another name for the address", "localhost", true, false },
    { "the address itself", "127.0.0.1", true, false },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestSocket s;
    s.SetSecure(true);
    // The test CA is trusted in every row, so the TLS errors below come from the name and not from
    // an unknown issuer.
    s.SetExtraCAFile(certs.caFile);
    s.SetAddress(c.address);
    s.ConnectDNS(c.allowRemembered, server.Port());
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return settled(s); }, 20000));
    EXPECT_EQ(s.Address(), "127.0.0.1");
    if (c.verifies) {
      EXPECT_EQ(s.connected, 1) << s.LastErrorMessage();
      EXPECT_TRUE(s.errors.empty());
    } else {
      EXPECT_EQ(s.errors, std::vector<int64_t> { fw::TCPSocket::kTLSError });
    }
  }
}

TEST(TCPDNSSocket, AnswersOfCancelledOrSupersededLookupsAreDropped) {
  net_test::FakeTools tools;
  tools.Output("dig", "127.0.0.1\n");
  // The delay keeps dig busy long enough for the socket to be closed or given a new target while
  // its lookup is still running.
  tools.Sleep("dig", 1);
  TestSocket closed;
  closed.SetAddress("closed.invalid");
  closed.ConnectDNS(false, 9998);
  EXPECT_TRUE(closed.mLookupWaiting);
  closed.Close();
  // Waiting for the background jobs to finish, and then pumping once more, gives the late answer
  // its chance to arrive. Without that the checks would pass merely because nothing had come back
  // yet.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return DNS::RunningJobs() == 0; }, 20000));
  fw::DoEvents(100);
  EXPECT_FALSE(settled(closed));
  // An accepted answer would have led on to a connect or an error; the name stays as it was given.
  EXPECT_EQ(closed.Address(), "closed.invalid");

  // So does a new target given while the lookup runs.
  Loopback server;
  TestSocket redirected;
  redirected.SetAddress("slow.invalid");
  redirected.ConnectDNS(false, server.Port());
  redirected.SetAddress("127.0.0.1");
  redirected.ConnectDNS(false, server.Port());
  // The direct connection can settle well before the slow lookup ends, so both conditions are
  // needed; a stale answer acted upon would show as a second connect or an error.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return DNS::RunningJobs() == 0 && settled(redirected); }, 20000));
  fw::DoEvents(100);
  EXPECT_EQ(redirected.connected, 1);
  EXPECT_TRUE(redirected.errors.empty());

  // A newer lookup supersedes: only the newest ticket's answer counts.
  TestSocket s;
  // Each call takes the next ticket, so these get 1 and 2. When the answer for ticket 1 arrives
  // the current ticket is already 2, and it is dropped even though both lookups have the same
  // purpose.
  s.StartNameLookup("first.invalid", 1);
  s.StartNameLookup("second.invalid", 1);
  ASSERT_EQ(s.mLookupTicket, 2);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !s.answersFor.empty() && DNS::RunningJobs() == 0; }, 20000));
  fw::DoEvents(100);
  ASSERT_EQ(s.answersFor.size(), 1u);
  EXPECT_EQ(s.answersFor[0].host, "second.invalid");
  // A purpose other than 0 goes to the hook and connects nothing.
  EXPECT_EQ(s.connected, 0);
  EXPECT_FALSE(s.IsConnected());
}
