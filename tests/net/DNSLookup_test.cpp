/*
 * Tests a lookup job that several sockets can share: Lookup takes a host and a socket, and the
 * outcome reaches the socket as a connection or as error 103. Results come through the event loop,
 * so the tests run it until the sockets have settled; text of the wrong shape is the exception and
 * fails inside the call. The job's list of sockets and the DNS cache are checked as well, since
 * both change when a lookup ends.
 */
#include "net/DNSLookup.h"

#include <gtest/gtest.h>

#include <memory>

#include "net/DNS.h"
#include "tests/net/NetTestHelpers.h"

using net_test::settled;
using net_test::TestSocket;

namespace {

// A socket waiting on a job, as a caller that starts one would leave it.
std::shared_ptr<TestSocket> waitingSocket(const std::shared_ptr<DNSLookup>& job, int64_t port) {
  auto s = std::make_shared<TestSocket>();
  s->dnsThread = job;
  s->cachedDNSused = true;
  s->SetPort(port);
  return s;
}


}  // namespace

TEST(DNSLookup, AnAddressComesBackAsAnAnswerAndConnectsEveryWaitingSocket) {
  net_test::Loopback server;
  auto job = std::make_shared<DNSLookup>();
  auto a = waitingSocket(job, server.Port());
  auto b = waitingSocket(job, server.Port());
  auto closed = waitingSocket(job, server.Port());
  job->Lookup("127.0.0.1", a);
  job->Lookup("127.0.0.1", b);
  job->Lookup("127.0.0.1", closed);
  closed->closeDNS();  // gave up meanwhile: gets nothing
  // The socket that gave up is left out of this wait, because it is expected never to settle.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return settled(*a) && settled(*b); }, 20000));
  EXPECT_EQ(a->connected, 1);
  EXPECT_EQ(b->connected, 1);
  EXPECT_FALSE(a->dnsThread);
  EXPECT_FALSE(a->cachedDNSused);
  EXPECT_EQ(a->Address(), "127.0.0.1");
  EXPECT_EQ(DNS::getCached("127.0.0.1").value_or(""), "127.0.0.1");
  // Gives the loop more time, so that a late answer to the closed socket would show up before the
  // checks below.
  fw::DoEvents(100);
  EXPECT_FALSE(settled(*closed));
  EXPECT_FALSE(closed->cachedDNSused);
  EXPECT_TRUE(job->socs.empty());
}

TEST(DNSLookup, ANameFailsWith103AndLeavesTheCache) {
  // An address is cached beforehand, so that its absence at the end shows the failed lookup
  // removed it.
  DNS::setCached("name.invalid", "10.0.0.1");
  auto job = std::make_shared<DNSLookup>();
  auto s = waitingSocket(job, 9998);
  job->Lookup("name.invalid", s);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return settled(*s); }, 20000));
  EXPECT_EQ(s->errors, std::vector<int64_t> { 103 });
  EXPECT_FALSE(DNS::getCached("name.invalid"));
}

TEST(DNSLookup, TextOfWrongShapeFailsAtOnceAndStartsNoRun) {
  for (const char* host : { "a b", "host:80", "" }) {
    auto job = std::make_shared<DNSLookup>();
    auto s = waitingSocket(job, 9998);
    job->Lookup(host, s);
    // The loop has not run since the call, so the error must have been raised within Lookup
    // itself.
    EXPECT_EQ(s->errors, std::vector<int64_t> { 103 }) << host;
    EXPECT_FALSE(s->cachedDNSused);
    EXPECT_TRUE(job->socs.empty());
    EXPECT_EQ(job->CurrentState(), fw::Thread::State::NotStarted);
  }
}

TEST(DNSLookup, SocketsWaitingForAnotherHostGetTheirOwnRun) {
  net_test::Loopback server;
  auto job = std::make_shared<DNSLookup>();
  auto byName = waitingSocket(job, server.Port());
  auto byAddress = waitingSocket(job, server.Port());
  job->Lookup("other.invalid", byName);
  // Asked on the same job while the first host is still pending; the different outcomes, 103 and a
  // connection, show that neither socket got the other's answer.
  job->Lookup("127.0.0.1", byAddress);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return settled(*byName) && settled(*byAddress); }, 20000));
  EXPECT_EQ(byName->errors, std::vector<int64_t> { 103 });
  EXPECT_EQ(byAddress->connected, 1);
}
