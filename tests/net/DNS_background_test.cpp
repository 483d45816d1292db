/*
 * Tests name lookups that run the dig and host tools in the background and hand the answer to the
 * waiting socket. Fake tools supply the output and record their arguments, while a log capture
 * holds the messages. A socket asks with a purpose number, the event loop runs until the answer
 * lands in answersFor, and the test then checks address, tool calls and job count. An empty
 * address stands for a failed lookup, so being answered does not mean that the name was resolved.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>

#include "core/Globals.h"
#include "net/DNS.h"
#include "platform/base/Exceptions.h"
#include "tests/net/NetTestHelpers.h"
#include "tests/support/ProcessTree.h"

using net_test::TestSocket;

namespace {

// Asks with purpose 1 so the answer lands in answersFor instead of connecting.
void ask(TestSocket& s, const std::string& host, int64_t purpose = 1) { s.StartNameLookup(host, purpose); }

// True for a failed lookup too, since that is recorded as an entry with an empty address.
bool answered(const TestSocket& s) { return !s.answersFor.empty(); }

}  // namespace

TEST(DNSBackground, SocketsAskingForOneHostShareOneDigRun) {
  net_test::FakeTools tools;
  net_test::LogCapture log;
  tools.Output("dig", "alias.shared.invalid.\n10.1.2.3\n10.1.2.4\n");
  auto a = std::make_shared<TestSocket>();
  auto b = std::make_shared<TestSocket>();
  ask(*a, "shared.invalid", 1);
  ask(*b, "shared.invalid", 2);
  ask(*a, "shared.invalid", 3);  // asked again: answered once, with the newest pair
  // Three requests from two sockets, all for one host, make a single job.
  EXPECT_EQ(DNS::RunningJobs(), 1);
  EXPECT_TRUE(log.Has("dns: resolving shared.invalid (in the background)"));
  EXPECT_TRUE(log.Has("dns: shared.invalid is already being looked up, waiting for it"));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return answered(*a) && answered(*b); }, 20000));
  // Lets a surplus answer for the repeated request arrive before the entries are counted.
  fw::DoEvents(50);
  ASSERT_EQ(a->answersFor.size(), 1u);
  ASSERT_EQ(b->answersFor.size(), 1u);
  EXPECT_EQ(a->answersFor[0].purpose, 3);
  EXPECT_EQ(b->answersFor[0].purpose, 2);
  EXPECT_EQ(a->answersFor[0].address, "10.1.2.3");
  EXPECT_EQ(b->answersFor[0].address, "10.1.2.3");
  // Exactly one call in the list proves that the run was shared; the name is asked for its A
  // record only.
  EXPECT_EQ(tools.Calls("dig"), std::vector<std::string> { "[+short][+time=3][+tries=1][shared.invalid][A]" });
  EXPECT_TRUE(tools.Calls("host").empty());
  EXPECT_EQ(DNS::DigCachedIP("shared.invalid"), "10.1.2.3");
  EXPECT_NE(Globals::LastResolverChildUs, 0);
}

TEST(DNSBackground, HostToolReadsTheHasAddressLineWhenDigGivesNothing) {
  struct Case {
    const char* host;
    const char* digOut;
    const char* hostOut;
    const char* answer;
  } cases[] = {
    { "alias-host.invalid", ";; communications error\n",
      "alias-host.invalid is an alias for real.invalid.\nreal.invalid has address 10.4.5.6\n"
      "real.invalid has address 10.4.5.7\n",
      "10.4.5.6" },
    { "upper-host.invalid", "", "upper-host.invalid HAS ADDRESS 10.4.5.8\n", "10.4.5.8" },
    { "phrase-first.invalid", "", "has address 10.4.5.9\n", "" },  // no name before the phrase
    { "no-a-record.invalid", "", "no-a-record.invalid has IPv6 address ::1\n", "" },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    net_test::FakeTools tools;
    tools.Output("dig", c.digOut);
    tools.Output("host", c.hostOut);
    TestSocket s;
    ask(s, c.host);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return answered(s); }, 20000));
    EXPECT_EQ(s.answersFor[0].address, c.answer);
    // Checked even where the answer is empty, so that an empty answer is known to come from
    // reading the output and not from a tool that never ran.
    EXPECT_EQ(tools.Calls("host"), std::vector<std::string> { std::string("[-W][3][-t][A][") + c.host + "]" });
  }
}

TEST(DNSBackground, HostOfWrongShapeOrLeadingHyphenStartsNoTool) {
  net_test::FakeTools tools;
  net_test::LogCapture log;
  const char* hosts[] = { "-version", "--help.invalid", "a b.invalid", "x.invalid;touch y", "$(id).invalid",
                          "a/b", "host:53", "" };
  for (const char* host : hosts) {
    TestSocket s;
    ask(s, host);
    // Answered before the call returned, with no address.
    ASSERT_EQ(s.answersFor.size(), 1u) << host;
    EXPECT_EQ(s.answersFor[0].address, "") << host;
    EXPECT_EQ(DNS::RunningJobs(), 0) << host;
  }
  // Time for a tool started by mistake to record its call before the lists are checked for being
  // empty.
  fw::DoEvents(200);
  EXPECT_TRUE(tools.Calls("dig").empty());
  EXPECT_TRUE(tools.Calls("host").empty());
  EXPECT_FALSE(log.HasPart("resolving"));
}

TEST(DNSBackground, LoopbackNamesNeedNoTool) {
  net_test::FakeTools tools;
  for (const char* host : { "localhost", "LocalHost", "app.localhost" }) {
    TestSocket s;
    ask(s, host);
    // The answer is there without running the loop, so loopback names are answered within the
    // call, whatever their letter case.
    ASSERT_EQ(s.answersFor.size(), 1u) << host;
    EXPECT_EQ(s.answersFor[0].address, "127.0.0.1") << host;
  }
  EXPECT_TRUE(tools.Calls("dig").empty());
}

TEST(DNSBackground, ToolsThatCannotStartGiveNoAddress) {
  net_test::FakeTools tools;
  // With no tool to start, the lookup must still end with an answer, or the socket would wait
  // forever.
  tools.Missing();
  TestSocket s;
  ask(s, "notools.invalid");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return answered(s); }, 20000));
  EXPECT_EQ(s.answersFor[0].address, "");
}

TEST(DNSBackground, HangingDigIsGivenUpAfterFifteenSecondsWithoutTryingHost) {
  net_test::FakeTools tools;
  net_test::LogCapture log;
  tools.Sleep("dig", 60);
  double offset = 0;
  // The real clock plus an offset, so the test can jump past the time limit without waiting for
  // it.
  DNS::clock = [&] { return fw::Microseconds() + offset; };
  TestSocket s;
  ask(s, "hang.invalid");
  // The clock may jump only once dig has started; otherwise this would not be a test of a tool
  // that hangs.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !tools.Calls("dig").empty(); }, 20000));
  fw::DoEvents(200);
  EXPECT_FALSE(answered(s));
  // 16e6 microseconds are 16 s, just past the 15 s limit, while the fake dig would sleep for 60.
  offset = 16e6;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return answered(s); }, 20000));
  // The replaced clock refers to a local variable of this test, so it must not outlive it.
  DNS::clock = [] { return fw::Microseconds(); };
  EXPECT_EQ(s.answersFor[0].address, "");
  EXPECT_TRUE(log.Has("dns: no answer for hang.invalid in 15 s, giving up"));
  EXPECT_EQ(DNS::RunningJobs(), 0);
  // Leaves time for a host run to begin, so that the empty call list below means something.
  fw::DoEvents(300);
  EXPECT_TRUE(tools.Calls("host").empty());
}

TEST(DNSBackground, FailedLookupOfAHostThatResolvedEarlierGivesTheEarlierAddress) {
  net_test::FakeTools tools;
  tools.Output("dig", "10.9.9.9\n");
  TestSocket s;
  ask(s, "lastgood.invalid");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return answered(s); }, 20000));
  // Now both tools fail for the same name, which leaves the earlier address as the only source of
  // an answer.
  tools.Output("dig", "");
  tools.Output("host", "Host lastgood.invalid not found: 3(NXDOMAIN)\n");
  s.answersFor.clear();
  ask(s, "lastgood.invalid");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return answered(s); }, 20000));
  EXPECT_EQ(s.answersFor[0].address, "10.9.9.9");
  // The second request ran dig again although the first answer was fresh, so the address came from
  // the fallback after a failure and not from skipping the lookup.
  EXPECT_EQ(tools.Calls("dig").size(), 2u);
}

namespace {
// Throws when its answer is delivered, to show that one socket's exception does not stop the
// delivery to the others.
class ThrowingSocket : public TestSocket {
protected:
  void NameResolvedFor(int64_t, const std::string&, const std::string&) override {
    throw fw::IOException("boom");
  }
};
}  // namespace

TEST(DNSBackground, AnswerThatThrowsIsLoggedAndOthersAreStillAnswered) {
  net_test::FakeTools tools;
  net_test::LogCapture log;
  tools.Output("dig", "10.3.3.3\n");
  auto thrower = std::make_shared<ThrowingSocket>();
  auto gone = std::make_unique<TestSocket>();
  auto kept = std::make_shared<TestSocket>();
  auto dropped = std::make_shared<TestSocket>();
  std::weak_ptr<TestSocket> watch = dropped;
  // The throwing socket asks first and the one that is checked asks later, all on one job for the
  // same host.
  for (TestSocket* s : { (TestSocket*)thrower.get(), gone.get(), kept.get(), dropped.get() })
    ask(*s, "throws.invalid");
  gone.reset();     // destroyed while waiting: never called
  dropped.reset();  // owned by a shared_ptr: the job keeps it until it is answered
  ASSERT_FALSE(watch.expired());
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return answered(*kept); }, 20000));
  // The job held the last reference to this socket, so its expiry shows that the job let go of it
  // after answering.
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(kept->answersFor[0].address, "10.3.3.3");
  EXPECT_TRUE(log.Has("dns: the answer for throws.invalid raised IOException: boom"));
}

// Sockets that give up their lookups, as a script asking for one new name after another and
// cancelling each does, or a room left while its transfers resolve: each job ends with the
// last socket that waits for it, its tool stopped, so the jobs never outnumber the sockets
// waiting. A job another socket still waits for goes on and answers that one.
TEST(DNSBackground, ALookupEndsWithTheLastSocketWaitingForIt) {
  net_test::FakeTools tools;
  // Counts this process's direct children by name; a fake dig told to sleep may show up as either
  // name.
  const auto tools_running = [] {
    const auto children = kc_test::ChildrenOf(getpid());
    return std::count_if(children.begin(), children.end(),
                         [](const auto& c) { return c.name == "sleep" || c.name == "dig"; });
  };
  tools.Sleep("dig", 60);
  std::vector<std::shared_ptr<TestSocket>> sockets;
  for (int i = 0; i < 40; ++i) {
    auto s = std::make_shared<TestSocket>();
    ask(*s, "given-up-" + std::to_string(i) + ".invalid");
    // Odd sockets give up and even ones move to a second host, which ends their first job. Of 40
    // sockets 20 still wait, each with one job.
    if (i % 2) s->Close();
    else ask(*s, "asked-instead-" + std::to_string(i) + ".invalid");  // a socket waits for one host
    sockets.push_back(s);
  }
  EXPECT_EQ(DNS::RunningJobs(), 20) << "one job for each socket still waiting";
  for (auto& s : sockets) s->Close();
  EXPECT_EQ(DNS::RunningJobs(), 0);
  // The jobs are gone at once, but their processes may take a few turns of the loop to disappear.
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return tools_running() == 0; }, 20000)) << tools_running() << " tools left";

  net_test::FakeTools answering;
  answering.Output("dig", "10.9.8.7\n");
  auto leaving = std::make_shared<TestSocket>(), staying = std::make_shared<TestSocket>();
  ask(*leaving, "shared.invalid");
  ask(*staying, "shared.invalid");
  // Leaves while the other socket still waits on the same job, so the job must go on.
  leaving->Close();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return answered(*staying); }, 20000));
  EXPECT_EQ(staying->answersFor[0].address, "10.9.8.7");
  EXPECT_FALSE(answered(*leaving));
}
