#include "platform/loop/Loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/TestEnv.h"

TEST(Loop, TimersFireInPeriodOrderAndSingleTurnsOff) {
  std::vector<int> order;
  fw::Timer slow, fast;
  slow.SetPeriod(60);
  fast.SetPeriod(20);
  slow.Action = [&](fw::Timer&) { order.push_back(60); };
  fast.Action = [&](fw::Timer&) { order.push_back(20); };
  slow.SetRunMode(fw::Timer::Mode::Single);
  fast.SetRunMode(fw::Timer::Mode::Single);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<int>{20, 60}));
  EXPECT_FALSE(slow.Enabled());
  fw::DoEvents(100);
  EXPECT_EQ(order.size(), 2u);
}

TEST(Loop, MultipleTimerRepeatsAndMayStopOrDestroyItself) {
  int fired = 0;
  fw::Timer t;
  t.SetPeriod(5);
  t.Action = [&](fw::Timer& self) {
    if (++fired == 3) self.SetRunMode(fw::Timer::Mode::Off);
  };
  t.SetRunMode(fw::Timer::Mode::Multiple);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return fired == 3; }));
  fw::DoEvents(50);
  EXPECT_EQ(fired, 3);

  auto owned = std::make_unique<fw::Timer>();
  bool ran = false;
  owned->SetPeriod(5);
  owned->Action = [&](fw::Timer&) { ran = true; owned.reset(); };
  owned->SetRunMode(fw::Timer::Mode::Multiple);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return ran; }));
  fw::DoEvents(30);
  EXPECT_EQ(owned, nullptr);
}

// A timer set again while it runs, more often than its period, as a room's script may do
// on every tick: a repeating timer set to the same mode or period keeps its rhythm; a single
// shot set again is a new deadline; Reset restarts either.
TEST(Loop, ATimerSetAgainWhileRunning) {
  struct Case {
    const char* name;
    fw::Timer::Mode mode;
    std::function<void(fw::Timer&)> again;
    bool firesMeanwhile;
  } cases[] = {
      {"repeating, mode again", fw::Timer::Mode::Multiple, [](fw::Timer& t) { t.SetRunMode(fw::Timer::Mode::Multiple); }, true},
      {"repeating, period again", fw::Timer::Mode::Multiple, [](fw::Timer& t) { t.SetPeriod(t.Period()); }, true},
      {"repeating, both", fw::Timer::Mode::Multiple,
       [](fw::Timer& t) {
         t.SetPeriod(t.Period());
         t.SetRunMode(fw::Timer::Mode::Multiple);
       },
       true},
      {"repeating, reset", fw::Timer::Mode::Multiple, [](fw::Timer& t) { t.Reset(); }, false},
      {"single, mode again", fw::Timer::Mode::Single, [](fw::Timer& t) { t.SetRunMode(fw::Timer::Mode::Single); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fw::Timer target, driver;
    int fired = 0, driven = 0, drivenAtFirst = -1;
    const int kDriven = 40;
    // Long enough that a loaded machine's late driver tick does not let it through.
    target.SetPeriod(c.firesMeanwhile ? 40 : 1000);
    target.Action = [&](fw::Timer&) {
      if (fired++ == 0) drivenAtFirst = driven;
    };
    target.SetRunMode(c.mode);
    driver.SetPeriod(10);
    driver.Action = [&](fw::Timer& self) {
      // Set again for as long as the case looks, or a fixed number of times for a deadline.
      if (++driven == kDriven && !c.firesMeanwhile) self.SetRunMode(fw::Timer::Mode::Off);
      c.again(target);
    };
    driver.SetRunMode(fw::Timer::Mode::Multiple);
    if (c.firesMeanwhile) {
      EXPECT_TRUE(kc_test::RunLoopUntil([&] { return fired >= 3; }, 20000)) << "it never ticked while set again";
    } else {
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return fired >= 1; }, 20000));
      EXPECT_EQ(drivenAtFirst, kDriven) << "it fired before it was last set";
    }
    driver.SetRunMode(fw::Timer::Mode::Off);
    target.SetRunMode(fw::Timer::Mode::Off);
  }
}

// A subclass whose event releases the last reference to it: nothing of the timer may be
// touched after that (its run-time handler included).
class SelfReleasingTimer : public fw::Timer {
public:
  std::shared_ptr<SelfReleasingTimer> self;
  bool* fired = nullptr;
  void Event_Action() override {
    *fired = true;
    self.reset();
  }
};

TEST(Loop, TimerDestroyedByItsOwnEventIsNotTouchedAgain) {
  for (auto mode : {fw::Timer::Mode::Single, fw::Timer::Mode::Multiple}) {
    bool fired = false, handlerRan = false;
    auto t = std::make_shared<SelfReleasingTimer>();
    t->self = t;
    t->fired = &fired;
    t->Action = [&](fw::Timer&) { handlerRan = true; };
    t->SetPeriod(5);
    t->SetRunMode(mode);
    std::weak_ptr<SelfReleasingTimer> watch = t;
    t.reset();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return fired; }));
    fw::DoEvents(30);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(handlerRan);
  }
}

TEST(Loop, CancelledCallLaterNeverRuns) {
  bool cancelledRan = false, keptRan = false;
  auto h = fw::CallLater(10, [&] { cancelledRan = true; });
  fw::CallLater(30, [&] { keptRan = true; });
  EXPECT_TRUE(h.Pending());
  h.Cancel();
  EXPECT_FALSE(h.Pending());
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return keptRan; }));
  EXPECT_FALSE(cancelledRan);
}

TEST(Loop, ExceptionInCallbackReachesHandler) {
  int caught = 0;
  auto previous = fw::SetUnhandledExceptionHandler([&](std::exception_ptr) { ++caught; });
  bool after = false;
  fw::CallLater(0, [] { throw std::runtime_error("boom"); });
  fw::CallLater(5, [&] { after = true; });
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return after; }));
  EXPECT_EQ(caught, 1);
  fw::SetUnhandledExceptionHandler(previous);  // the application's, for the tests after
}

TEST(Loop, TicksAndMicrosecondsAdvance) {
  const double us = fw::Microseconds();
  const int64_t ticks = fw::Ticks();
  fw::DoEvents(50);
  EXPECT_GE(fw::Microseconds() - us, 45000.0);
  EXPECT_GE(fw::Ticks() - ticks, 2);
}
