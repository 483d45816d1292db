// Where scripts may reach: the host check on addresses as written, and the address policy
// on resolved addresses beside the chat server's.
#include "core/ScriptHosts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <iterator>
#include <vector>

#include "tests/support/TestEnv.h"

namespace {

TEST(ScriptHosts, TheHostCheckRefusesThisMachineAndPrivateNetworksInEverySpelling) {
  struct Case {
    const char* address;
    const char* media;
    bool allowed;
  } cases[] = {
      // literals, as the addresses are written
      {"http://10.1.2.3/a", "", false},
      {"http://127.0.0.1/", "", false},
      {"http://172.20.0.1/", "", false},
      {"http://192.168.1.1/", "", false},
      {"http://169.254.0.1/", "", false},
      {"http://100.100.0.1/", "", false},
      {"http://0.0.0.0/", "", false},
      {"http://172.32.0.1/", "", true},
      {"http://100.128.0.1/", "", true},
      {"http://11.0.0.1/", "", true},
      {"https://Example.ORG:8443/x", "", true},
      {"http://a.b.c.d/", "", true},
      {"http://1..2.3/", "", true},
      {"", "", false},
      {"http:///path", "", false},
      // the media host always may, private or not
      {"http://192.168.0.10:8080/pics", " 192.168.0.10 ", true},
      {"http://192.168.0.11/", "192.168.0.10", false},
      // other spellings of the same numbers, and what hides a host
      {"http://127.1/", "", false},
      {"http://2130706433/", "", false},
      {"http://0x7f.0.0.1/", "", false},
      {"http://0177.0.0.1/", "", false},
      {"http://10.0.1/", "", false},
      {"http://127.0.0.1./", "", false},
      {"http://[::1]/", "", false},
      {"http://[::ffff:8.8.8.8]/", "", false},
      {"http://localhost:8080/", "", false},
      {"http://printer.localhost/", "", false},
      {"http://user@10.1.2.3/", "", false},
      {"http://8.8.8.8@10.1.2.3/", "", false},
      {"http://10.1.2.3\\@8.8.8.8/", "", false},
      {"http://134744072/", "", true},  // 8.8.8.8
      {"http://999.1.1.1/", "", true},  // no address: a name that will not resolve
      // as a browser reads the host: escapes decoded, full-width forms and dot-likes folded
      {"http://127%2e0%2e0%2e1/", "", false},
      {"http://%31%32%37.0.0.1:631/", "", false},
      {"http://10%2E1%2E2%2E3/", "", false},
      {"http://0x7f%2e1/", "", false},
      {"http://local%68ost/", "", false},
      {"http://LOCALHOST%2e/", "", false},
      {"http://１２７．0．0．1/", "", false},  // full-width
      {"http://127。0。0。1/", "", false},  // ideographic full stops
      {"http://ｌｏｃａｌｈｏｓｔ/", "", false},
      {"http://a%2fb.org/", "", false},   // a byte no host holds
      {"http://a%00.org/", "", false},
      {"http://%zz.org/", "", false},
      {"http://ex%61mple.org/", "", true},
      {"http://bücher.de/", "", true},
      {"http://%38.8.8.8/", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(Globals::IsAllowedScriptHost(c.address, c.media), c.allowed);
  }
}

// This machine and the private networks are one home: a chat server anywhere in it reaches
// all of it, one out on the network none of it; the other restricted ranges keep to their own.
TEST(ScriptHosts, ARestrictedAddressIsReachedOnlyFromTheChatServersOwnClass) {
  struct Case {
    const char* address;
    const char* server;
    bool allowed;
  } cases[] = {
      {"8.8.8.8", "", true},
      {"2001:db8::1", "8.8.4.4", true},
      {"127.0.0.1", "127.0.0.1", true},
      {"127.0.0.2", "127.0.0.1", true},
      {"::1", "127.0.0.1", true},
      {"10.0.0.1", "127.0.0.1", true},         // loopback server, private media
      {"192.168.1.20", "192.168.1.5", true},
      {"192.168.1.20", "10.0.0.5", true},      // one private range and another
      {"172.16.0.9", "fd00::5", true},
      {"169.254.1.1", "192.168.1.5", true},
      {"fe80::1", "::1", true},
      {"0.0.0.0", "127.0.0.1", true},          // media at 0.0.0.0, server on loopback
      {"127.0.0.1", "0.0.0.0", true},
      {"::", "10.0.0.5", true},
      {"127.0.0.1", "203.0.113.5", false},     // public server, loopback media
      {"192.168.1.20", "203.0.113.5", false},
      {"203.0.113.7", "203.0.113.5", true},    // public and public
      {"203.0.113.7", "127.0.0.1", true},
      {"100.64.0.1", "127.0.0.1", false},      // shared, multicast, reserved keep to their own
      {"100.64.0.1", "100.64.9.9", true},
      {"224.0.0.1", "10.0.0.5", false},
      {"240.0.0.1", "192.168.1.5", false},
      {"127.0.0.1", "8.8.8.8", false},
      {"127.0.0.1", "", false},
      {"169.254.169.254", "8.8.8.8", false},
      {"100.64.0.1", "8.8.8.8", false},
      {"224.0.0.1", "8.8.8.8", false},
      {"255.255.255.255", "8.8.8.8", false},
      {"0.0.0.0", "8.8.8.8", false},
      {"::", "8.8.8.8", false},
      {"::ffff:10.0.0.1", "8.8.8.8", false},
      {"64:ff9b::a00:1", "8.8.8.8", false},
      {"2002:c0a8:101::1", "8.8.8.8", false},
      {"fe80::1%eth0", "8.8.8.8", false},
      {"fd00::5", "8.8.8.8", false},
      {"fd00::5", "fd12::1", true},
      {"ff02::1", "8.8.8.8", false},
      {"not an address", "8.8.8.8", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.address) + " beside " + c.server);
    EXPECT_EQ(Globals::ScriptAddressAllowed(c.address, c.server), c.allowed);
  }
}

// The whole check answers on the loop: a host refused as written at once, else by what its
// name resolves to beside the chat server, a name that resolves to nothing not refused.
TEST(ScriptHosts, ANameIsRefusedByTheAddressesItResolvesTo) {
  Globals::ScriptHostResolver = [](const std::string& host) -> std::vector<std::string> {
    if (host == "out.test") return {"203.0.113.5", "2001:db8::5"};
    if (host == "loop.test") return {"127.0.0.1"};
    if (host == "mixed.test") return {"203.0.113.5", "10.0.0.7"};
    if (host == "link.test") return {"fe80::9"};
    if (host == "meta.test") return {"169.254.169.254"};
    return {};
  };
  struct Case {
    const char* address;
    const char* server;
    bool allowed;
  } cases[] = {
      {"http://out.test/", "", true},
      {"http://OUT.test./", "", true},
      {"http://loop.test/", "", false},
      {"http://loop.test/", "8.8.8.8", false},
      {"http://loop.test/", "127.0.0.1", true},  // the chat server's own range
      {"http://mixed.test/", "", false},
      {"http://mixed.test/", "10.1.1.1", true},
      {"http://loop.test/", "192.168.1.5", true},  // the chat server's class
      {"http://link.test/", "", false},
      {"http://meta.test/", "8.8.8.8", false},
      {"http://gone.test/", "", true},
      {"http://8.8.8.8/", "", true},
      {"http://127%2e0%2e0%2e1/", "127.0.0.1", false},  // refused as written
  };
  std::vector<int> answers(std::size(cases), -1);
  for (size_t i = 0; i < std::size(cases); ++i)
    Globals::CheckScriptHost(cases[i].address, "", cases[i].server, std::make_shared<Globals::ScriptHostLookups>(),
                             [&answers, i](Globals::ScriptHostAnswer a) { answers[i] = a == Globals::ScriptHostAnswer::Allowed; });
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    return std::find(answers.begin(), answers.end(), -1) == answers.end();
  }));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(answers[i], int(cases[i].allowed)) << cases[i].address << " beside " << cases[i].server;
  Globals::ScriptHostResolver = Globals::ResolveHostAddresses;
}

// The system's resolver, as the checks use it: this machine's own name is one of its
// loop-back addresses, which a script may not reach beside a chat server out there.
TEST(ScriptHosts, TheSystemResolverGivesTheLoopbackAddressOfLocalhost) {
  const auto addresses = Globals::ResolveHostAddresses("localhost");
  ASSERT_FALSE(addresses.empty());
  for (const auto& a : addresses) {
    EXPECT_EQ(Globals::AddressRange(a), "loopback") << a;
    EXPECT_FALSE(Globals::ScriptAddressAllowed(a, "8.8.8.8")) << a;
  }
}

// Names looked up at the same time are held to a bound for each tab: a script asking in a
// loop starts no more look-ups than that; the names past it are answered at once as busy,
// the others answered. Another tab's names are looked up meanwhile.
TEST(ScriptHosts, LookupsUnderWayAreBoundedForEachTab) {
  std::mutex lock;
  std::condition_variable moved;
  bool release = false;
  Globals::ScriptHostResolver = [&](const std::string& host) {
    std::unique_lock<std::mutex> held(lock);
    if (host != "quick.test") moved.wait(held, [&] { return release; });
    return std::vector<std::string> {"203.0.113.5"};
  };
  using A = Globals::ScriptHostAnswer;
  auto tab = std::make_shared<Globals::ScriptHostLookups>(), other = std::make_shared<Globals::ScriptHostLookups>();
  const int asked = int(Globals::kMaxScriptHostLookups) + 4;
  std::vector<int> answers(size_t(asked), -1);
  for (int i = 0; i < asked; ++i)
    Globals::CheckScriptHost("http://n" + std::to_string(i) + ".test/", "", "", tab,
                             [&answers, i](A a) { answers[size_t(i)] = int(a); });
  EXPECT_EQ(std::count(answers.begin(), answers.end(), int(A::Busy)), 4) << "answered at once past the bound";
  std::optional<A> quick;
  Globals::CheckScriptHost("http://quick.test/", "", "", other, [&](A a) { quick = a; });
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return quick.has_value(); })) << "the other tab's name waits";
  EXPECT_EQ(quick, A::Allowed);
  {
    std::lock_guard<std::mutex> held(lock);
    release = true;
  }
  moved.notify_all();
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return std::count(answers.begin(), answers.end(), -1) == 0; }));
  EXPECT_EQ(std::count(answers.begin(), answers.end(), int(A::Allowed)), Globals::kMaxScriptHostLookups);
  EXPECT_EQ(tab->underWay, 0);
  Globals::ScriptHostResolver = Globals::ResolveHostAddresses;
}

// Each visit has its own places: a left visit's look-ups still running take none of them, and
// stay under a bound of their own, so a chain of visits to slow names starts no more threads.
TEST(ScriptHosts, ALeftVisitsLookupsHoldNoneOfTheNextVisitsPlaces) {
  std::mutex lock;
  std::condition_variable moved;
  bool release = false;
  int most = 0, running = 0;
  Globals::ScriptHostResolver = [&](const std::string&) {
    std::unique_lock<std::mutex> held(lock);
    most = std::max(most, ++running);
    moved.wait(held, [&] { return release; });
    --running;
    return std::vector<std::string> {"203.0.113.5"};
  };
  using A = Globals::ScriptHostAnswer;
  auto tab = std::make_shared<Globals::ScriptHostLookups>();
  const int64_t n = Globals::kMaxScriptHostLookups;
  struct Visit {
    int64_t busy;  // of n asked, answered busy at once
  } visits[] = {{0}, {0}, {n}};
  int answered = 0;
  // Outlives the loop: the answers not given at once come after it.
  int64_t busy[std::size(visits)] = {};
  for (size_t v = 0; v < std::size(visits); ++v) {
    tab->ForVisit(int64_t(v) + 1);
    for (int64_t i = 0; i < n; ++i)
      Globals::CheckScriptHost("http://v" + std::to_string(v) + "n" + std::to_string(i) + ".test/", "", "", tab,
                               [&busy, &answered, v](A a) { busy[v] += a == A::Busy; ++answered; });
    EXPECT_EQ(busy[v], visits[v].busy) << "visit " << v;
  }
  {
    std::lock_guard<std::mutex> held(lock);
    release = true;
  }
  moved.notify_all();
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return answered == int(3 * n); }));
  EXPECT_LE(most, Globals::kMaxScriptHostLookups + Globals::kMaxLeftOverScriptHostLookups);
  EXPECT_EQ(tab->underWay + tab->leftOver, 0);
  Globals::ScriptHostResolver = Globals::ResolveHostAddresses;
}

// A check that may wait, asked at the bound: it waits as the tab's one waiting check, a later
// one taking its place (the earlier answered busy), and is looked up once a look-up ends;
// the bound holds meanwhile.
TEST(ScriptHosts, AWaitingCheckAtTheBoundIsLookedUpWhenALookupEnds) {
  std::mutex lock;
  std::condition_variable moved;
  int tokens = 0;
  int most = 0, running = 0;
  Globals::ScriptHostResolver = [&](const std::string& host) {
    std::unique_lock<std::mutex> held(lock);
    most = std::max(most, ++running);
    if (host.rfind("slow", 0) == 0) {
      moved.wait(held, [&] { return tokens > 0; });
      --tokens;
    }
    --running;
    return std::vector<std::string> {"203.0.113.5"};
  };
  using A = Globals::ScriptHostAnswer;
  const auto wait = Globals::ScriptHostWhenFull::WaitLatest;
  auto tab = std::make_shared<Globals::ScriptHostLookups>();
  std::vector<int> slow(size_t(Globals::kMaxScriptHostLookups), -1);
  for (size_t i = 0; i < slow.size(); ++i)
    Globals::CheckScriptHost("http://slow" + std::to_string(i) + ".test/", "", "", tab,
                             [&slow, i](A a) { slow[i] = int(a); });
  std::optional<A> earlier, latest;
  Globals::CheckScriptHost("http://first.test/", "", "", tab, [&](A a) { earlier = a; }, wait);
  EXPECT_FALSE(earlier.has_value()) << "waits";
  Globals::CheckScriptHost("http://last.test/", "", "", tab, [&](A a) { latest = a; }, wait);
  EXPECT_EQ(earlier, A::Busy) << "a later one takes its place";
  fw::DoEvents(0);
  EXPECT_FALSE(latest.has_value()) << "no look-up ended yet";
  {
    std::lock_guard<std::mutex> held(lock);
    tokens = 1;
  }
  moved.notify_all();
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return latest.has_value(); }));
  EXPECT_EQ(latest, A::Allowed);
  EXPECT_EQ(tab->underWay, Globals::kMaxScriptHostLookups - 1);
  {
    std::lock_guard<std::mutex> held(lock);
    tokens = 1000;
  }
  moved.notify_all();
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return tab->underWay == 0; }));
  EXPECT_LE(most, Globals::kMaxScriptHostLookups);
  EXPECT_EQ(std::count(slow.begin(), slow.end(), int(A::Allowed)), Globals::kMaxScriptHostLookups);
  Globals::ScriptHostResolver = Globals::ResolveHostAddresses;
}

}  // namespace
