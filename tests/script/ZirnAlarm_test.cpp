/*
 * Drives script alarms by hand: constructing a ZirnAlarm hands it to its manager, and Event_Action
 * then runs those due by the fake clock and sets the timer for the soonest one left. The clock is
 * a static shared by the fixture's tests, so SetUp resets it and TearDown puts the real tick
 * source back. Tests move time by assigning to it, never by waiting.
 */
#include "script/engine/ZirnAlarm.h"

#include <gtest/gtest.h>

#include "tests/script/ZirnLogCapture.h"
#include "tests/script/ZirnTestSupport.h"

namespace {

using namespace zirn_test;

// Alarms on an injected tick clock; each test starts at tick 1000.
class ZirnAlarms : public ::testing::Test {
protected:
  // Static because ticksNow is a plain function pointer, which cannot carry a fixture instance.
  static inline int64_t now = 1000;
  static int64_t clock() { return now; }
  void SetUp() override {
    now = 1000;
    saved_ = ZirnAlarmTimer::ticksNow;
    ZirnAlarmTimer::ticksNow = &clock;
  }
  void TearDown() override { ZirnAlarmTimer::ticksNow = saved_; }

  // A host that records the order of alarm runs and can gag the user's script.
  struct Host : RecordingManager {
    bool gagged = false;
    std::vector<std::string> ran;
    // Asked before an alarm runs; false drops the alarm without running it. Spot 0 stands for the
    // user's script, other numbers for a room spot.
    bool prepareAlarmRun(const ZirnAlarm& a) override {
      if (a.spotid == 0 && gagged) return false;
      ran.push_back(a.tokenList->sourceScript());
      return true;
    }
  };

  ZirnRef<ZirnAlarm> arm(Host& m, const std::string& script, int64_t delay, int64_t spot = 0) {
    auto list = m.parser->tokenize(script, 0, false);
    auto a = ZirnAlarm::Constructor(*list, m, delay, nullptr);
    // Set after the constructor has already listed the alarm; the list refers to the same object,
    // so the manager sees the number too.
    a->spotid = spot;
    return a;
  }

  int64_t (*saved_)() = nullptr;
};

TEST_F(ZirnAlarms, DueAlarmsRunInOrderOnce) {
  Host m;
  arm(m, "late", 30);
  arm(m, "first", 10);
  arm(m, "second", 10);
  arm(m, "negative", -5);
  // A negative delay counts as 0, so this alarm is due at tick 1000 itself.
  EXPECT_EQ(m.alarms[3]->_delay, 0);
  EXPECT_TRUE(m.alarmExecuter->Enabled());
  now = 1010;
  m.alarmExecuter->Event_Action();
  // "negative" (due at 1000) stands after the first due alarm found and runs before it.
  EXPECT_EQ(m.ran, (std::vector<std::string> {"negative", "first", "second"}));
  ASSERT_EQ(m.alarms.size(), 1u);
  EXPECT_TRUE(m.alarmExecuter->Enabled());
  EXPECT_EQ(m.alarmExecuter->Period(), ZirnAlarmTimer::ticksToMS(20));  // armed for the soonest
  // One tick short of 1000 + 30, so nothing more runs; at 1030 exactly the alarm is due.
  now = 1029;
  m.alarmExecuter->Event_Action();
  EXPECT_EQ(m.ran.size(), 3u);
  now = 1030;
  m.alarmExecuter->Event_Action();
  EXPECT_EQ(m.ran.back(), "late");
  EXPECT_FALSE(m.alarmExecuter->Enabled());
}

TEST_F(ZirnAlarms, AlarmMadeWhileFiringWaitsForTheNextFiring) {
  Host m;
  auto again = m.parser->tokenize("again", 0, false);
  CommandTable t = basicCommands();
  t["REARM"] = [&] {
    return ZirnRef<ZirnToken>(new TestCommand("REARMCommand", [&](ZirnExecutionContext&) {
      // Due at once, as its delay is 0, yet it must wait for the next Event_Action; were it run in
      // the same firing, a script that re-arms itself would never let the firing end.
      ZirnAlarm::Constructor(*again, m, 0, nullptr);
    }));
  };
  auto list = parse(m, "REARM", t);
  ZirnAlarm::Constructor(*list, m, 0, nullptr);
  m.alarmExecuter->Event_Action();
  EXPECT_EQ(m.ran, (std::vector<std::string> {"REARM"}));
  EXPECT_EQ(m.alarms.size(), 1u);
  EXPECT_EQ(m.alarmExecuter->Period(), 1);
  m.alarmExecuter->Event_Action();
  EXPECT_EQ(m.ran.back(), "again");
}

TEST_F(ZirnAlarms, GaggedUserAlarmIsDroppedUnrun) {
  Host m;
  m.gagged = true;
  arm(m, "user", 0, 0);
  arm(m, "room", 0, 12);
  m.alarmExecuter->Event_Action();
  EXPECT_EQ(m.ran, (std::vector<std::string> {"room"}));
  EXPECT_TRUE(m.alarms.empty());
}

// A user script clears spot 0 whatever the other arguments say. A room script clears the non-zero
// spots, or just the one named, and can never touch spot 0.
TEST_F(ZirnAlarms, ClearRelativeAlarmsByScriptKind) {
  struct Case {
    bool roomScript;
    int64_t spot;
    bool onlyThisSpot;
    const char* left;
  } cases[] = {
      {false, 0, false, "5 5 7"},    // STOPALARMS of the user's script
      {true, 0, false, "0 0"},       // STOPALARMS of a room script
      {true, 5, true, "0 7 0"},      // STOPALARM 5 of a room script
      {false, 0, true, "5 5 7"},     // STOPALARM 0 of the user's script
      {true, 0, true, "0 5 5 7 0"},  // STOPALARM 0 of a room script removes nothing
  };
  for (const auto& c : cases) {
    Host m;
    for (int64_t spot : {0, 5, 5, 7, 0}) arm(m, "x", 100, spot);
    m.ClearRelativeAlarms(c.roomScript, c.spot, c.onlyThisSpot);
    std::string left;
    for (const auto& a : m.alarms) left += (left.empty() ? "" : " ") + std::to_string(a->spotid);
    EXPECT_EQ(left, c.left);
  }
}

TEST_F(ZirnAlarms, AbortClearsAlarmsAndStopsTheTimer) {
  Host m;
  arm(m, "x", 10);
  m.abort();
  EXPECT_TRUE(m.alarms.empty());
  EXPECT_FALSE(m.alarmExecuter->Enabled());
}

TEST_F(ZirnAlarms, StaleHostsCountInsteadOfListing) {
  struct Stale : Host {
    int64_t staleSkips = 0;
    // The constructor passes its alarm through this virtual call, so an override that doesn't list
    // it leaves nothing to run and the timer off.
    void addAlarm(const ZirnRef<ZirnAlarm>&) override { ++staleSkips; }
  };
  Stale m;
  arm(m, "x", 0);
  EXPECT_EQ(m.staleSkips, 1);
  m.alarmExecuter->Event_Action();
  EXPECT_TRUE(m.ran.empty());
  EXPECT_FALSE(m.alarmExecuter->Enabled());
}

TEST_F(ZirnAlarms, PendingAlarmsAreCappedPerManager) {
  Host m;
  LogCapture log;
  auto list = m.parser->tokenize("x", 0, false);
  // Three more than the cap: the surplus is refused with one log line each, and the alarms already
  // listed stay.
  for (size_t i = 0; i < ZirnManager::kMaxAlarms + 3; ++i) ZirnAlarm::Constructor(*list, m, 100, nullptr);
  EXPECT_EQ(m.alarms.size(), ZirnManager::kMaxAlarms);
  EXPECT_EQ(log.starting("[ZIRN] alarm dropped").size(), 3u);
}

TEST_F(ZirnAlarms, ContextLivesWhileAnAlarmHoldsIt) {
  Host m;
  // The test keeps its own reference, so the context can still be inspected after the alarm lets
  // go of it.
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  ctx->variableStore->getVariable("KEEP")->setValue(zirnMake<IntegerToken>(int64_t(1), int64_t(-1)));
  auto list = m.parser->tokenize("KEEP", 0, false);
  ZirnAlarm::Constructor(*list, m, 5, ctx);
  EXPECT_TRUE(ctx->contextInUse());
  now = 1005;
  m.alarmExecuter->Event_Action();
  // The run found the variable, then the dropped alarm finished the context.
  EXPECT_EQ(ctx->stack->depth(), 1);
  EXPECT_FALSE(ctx->contextInUse());
  // Finishing the context unhooks its manager and empties its variables, even though the object
  // itself is still referenced here.
  EXPECT_EQ(ctx->manager, nullptr);
  EXPECT_TRUE(ctx->variableStore->variables.empty());
}

TEST_F(ZirnAlarms, StallMarksAroundARun) {
  Host m;
  arm(m, "x", 0, 12);
  m.alarmExecuter->Event_Action();
  EXPECT_EQ(Globals::mStallMark, "script ALARM spot 12 out");
}

TEST(ZirnAlarmTimer, TicksToMilliseconds) {
  struct Case {
    int64_t ticks, ms;
  } cases[] = {{60, 992}, {3, 42}, {1, 8}, {0, 1}, {-5, 1}, {INT64_MAX, 2147483647}, {INT64_MIN, 1}};
  for (const auto& c : cases) EXPECT_EQ(ZirnAlarmTimer::ticksToMS(c.ticks), c.ms) << c.ticks;
}

}  // namespace
