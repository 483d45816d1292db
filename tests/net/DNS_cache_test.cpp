/*
 * Tests the tables that remember addresses, with a clock in microseconds that the tests move by
 * hand, so nothing waits for real time. A learnt address is kept in two ways: as a remembered one
 * that expires, and as the last good one, which outlives that expiry and serves when a later
 * lookup fails. A separate plain table is set and removed directly. The tables outlive a single
 * test, so the tests use host names of their own.
 */
#include <gtest/gtest.h>

#include "net/DNS.h"
#include "tests/net/NetTestHelpers.h"

namespace {

// The module's clock, moved by hand.
class DNSRemembered : public ::testing::Test {
protected:
  void SetUp() override {
    DNS::clock = [this] { return now; };
  }
  // The clock set above reads a member of the fixture, so it has to be replaced before the fixture
  // is destroyed.
  void TearDown() override { DNS::clock = [] { return fw::Microseconds(); }; }
  double now = 1e9;
};

}  // namespace

TEST_F(DNSRemembered, RememberedAddressLastsThreeHundredSecondsInclusive) {
  DNS::DigRemember("keep.invalid", "10.0.0.1");
  EXPECT_EQ(DNS::DigCachedIP("keep.invalid"), "10.0.0.1");
  EXPECT_EQ(DNS::DigCachedIP("KEEP.invalid"), "10.0.0.1");  // names ignore letter case
  // The limit itself still counts: the address is valid at exactly 300 s and gone one microsecond
  // later.
  now += DNS::kRememberUs;
  EXPECT_EQ(DNS::DigCachedIP("keep.invalid"), "10.0.0.1");
  now += 1;
  EXPECT_EQ(DNS::DigCachedIP("keep.invalid"), "");
  // Expired, it is gone, and stays gone when the clock goes back.
  now -= 10e6;
  EXPECT_EQ(DNS::DigCachedIP("keep.invalid"), "");
  EXPECT_EQ(DNS::DigLastGoodIP("keep.invalid"), "10.0.0.1");
}

TEST_F(DNSRemembered, ANewAnswerReplacesAddressAndRestartsItsTime) {
  DNS::DigRemember("moved.invalid", "10.0.0.1");
  now += 200e6;
  DNS::DigRemember("moved.invalid", "10.0.0.2");
  // 450 s after the first answer but only 250 s after the second, so the address is known only if
  // the second restarted the time.
  now += 250e6;
  EXPECT_EQ(DNS::DigCachedIP("moved.invalid"), "10.0.0.2");
  EXPECT_EQ(DNS::DigLastGoodIP("moved.invalid"), "10.0.0.2");
}

TEST_F(DNSRemembered, OnlyAnAddressForANameIsRemembered) {
  struct Case {
    const char* host;
    const char* answer;
  } cases[] = {
    { "10.1.1.1", "10.0.0.1" },           // the host is itself an address
    { "alias.invalid", "target.invalid" },  // the answer is a name
    { "wide.invalid", "999.1.1.1" },        // not an address
    { "", "10.0.0.1" },
  };
  for (const auto& c : cases) {
    DNS::DigRemember(c.host, c.answer);
    // Both tables are checked, because a bad entry among the last good addresses would come back
    // after a failed lookup.
    EXPECT_EQ(DNS::DigCachedIP(c.host), "") << c.host;
    EXPECT_EQ(DNS::DigLastGoodIP(c.host), "") << c.host;
  }
}

TEST_F(DNSRemembered, FailedLookupFallsBackToLastGoodForSixtySecondsEachTime) {
  net_test::LogCapture log;
  // A host that never resolved has nothing to fall back on, and nothing is logged for it.
  EXPECT_EQ(DNS::DigFallbackAfterFailure("never.invalid"), "");
  EXPECT_TRUE(log.lines.empty());

  DNS::DigRemember("flaky.invalid", "10.0.0.7");
  // 301 s is just past the 300 s limit, so only the last good address is left.
  now += 301e6;
  ASSERT_EQ(DNS::DigCachedIP("flaky.invalid"), "");
  EXPECT_EQ(DNS::DigFallbackAfterFailure("flaky.invalid"), "10.0.0.7");
  EXPECT_TRUE(log.Has("dns: flaky.invalid did not resolve; going on with the last address that worked this "
                      "session, 10.0.0.7"));
  // The fallback puts the address back among the remembered ones for 60 s, the last microsecond
  // included.
  now += DNS::kFallbackUs;
  EXPECT_EQ(DNS::DigCachedIP("flaky.invalid"), "10.0.0.7");
  now += 1;
  EXPECT_EQ(DNS::DigCachedIP("flaky.invalid"), "");
  EXPECT_EQ(DNS::DigFallbackAfterFailure("flaky.invalid"), "10.0.0.7");
  // 30 s into the second period of 60 s, which shows that each failure starts a new one.
  now += 30e6;
  EXPECT_EQ(DNS::DigCachedIP("flaky.invalid"), "10.0.0.7");
}

TEST_F(DNSRemembered, ForgettingDropsTheRememberedAddressButNotTheLastGood) {
  DNS::DigRemember("gone.invalid", "10.0.0.9");
  DNS::DigForget("gone.invalid");
  EXPECT_EQ(DNS::DigCachedIP("gone.invalid"), "");
  EXPECT_EQ(DNS::DigLastGoodIP("gone.invalid"), "10.0.0.9");
}

TEST(DNSCache, PlainTableSetReplaceRemove) {
  DNS::init();
  EXPECT_FALSE(DNS::getCached("table.invalid"));
  DNS::removeCached("table.invalid");  // absent: no error
  DNS::setCached("table.invalid", "10.0.0.1");
  DNS::setCached("table.invalid", "10.0.0.2");
  EXPECT_EQ(DNS::getCached("table.invalid").value_or(""), "10.0.0.2");
  DNS::removeCached("table.invalid");
  EXPECT_FALSE(DNS::getCached("table.invalid"));
}

// Rooms name hosts without end: each table keeps a bounded number of them, and a host just
// learnt is always known.
TEST_F(DNSRemembered, TheTablesKeepABoundedNumberOfHosts) {
  // More than twice the 4096 hosts a table may hold, so entries have to be dropped on the way.
  constexpr int kNamed = 10000;
  for (int i = 0; i < kNamed; ++i) {
    const std::string host = "h" + std::to_string(i) + ".flood.invalid";
    DNS::DigRemember(host, "10.0.0.1");
    DNS::setCached(host, "10.0.0.1");
    // Checked right after each insertion, so making room must never drop the newest host.
    ASSERT_EQ(DNS::DigCachedIP(host), "10.0.0.1");
  }
  int remembered = 0, lastGood = 0, cached = 0;
  for (int i = 0; i < kNamed; ++i) {
    const std::string host = "h" + std::to_string(i) + ".flood.invalid";
    // Adds 1 for each host that is still known.
    remembered += !DNS::DigCachedIP(host).empty();
    lastGood += !DNS::DigLastGoodIP(host).empty();
    cached += DNS::getCached(host).has_value();
  }
  EXPECT_LE(remembered, 4096);
  EXPECT_LE(lastGood, 4096);
  EXPECT_LE(cached, 4096);
  // Empties the remembered and plain tables of these names, so that they do not carry over into
  // other tests.
  for (int i = 0; i < kNamed; ++i) {
    const std::string host = "h" + std::to_string(i) + ".flood.invalid";
    DNS::DigForget(host);
    DNS::removeCached(host);
  }
}
