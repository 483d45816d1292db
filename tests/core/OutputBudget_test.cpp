#include "core/OutputBudget.h"

#include <gtest/gtest.h>

namespace {
double gNow = 0;
double heldClock() { return gNow; }

struct HeldClock {
  double (*saved)() = OutputBudget::clockMicros;
  HeldClock() {
    gNow = 1e9;
    OutputBudget::clockMicros = &heldClock;
  }
  ~HeldClock() { OutputBudget::clockMicros = saved; }
};
}  // namespace

TEST(OutputBudget, AllowsTheBurstThenTheRate) {
  HeldClock clock;
  OutputBudget b(10, 5);
  int allowed = 0;
  for (int i = 0; i < 100; ++i) allowed += b.TryCharge() ? 1 : 0;
  EXPECT_EQ(allowed, 5);
  gNow += 1e6;  // one second: ten more, but never past the burst
  allowed = 0;
  for (int i = 0; i < 100; ++i) allowed += b.TryCharge() ? 1 : 0;
  EXPECT_EQ(allowed, 5);
  gNow += 100000;  // a tenth of a second: one
  EXPECT_TRUE(b.TryCharge());
  EXPECT_FALSE(b.TryCharge());
  EXPECT_NEAR(b.MicrosUntil(), 100000, 1);
}

TEST(OutputBudget, AChargePastTheBurstWaitsForAFullBudgetAndLeavesDebt) {
  HeldClock clock;
  OutputBudget bytes(1000, 100);
  EXPECT_TRUE(bytes.TryCharge(500));
  EXPECT_FALSE(bytes.CanCharge(1));
  gNow += 400000;  // the debt paid back, nothing in hand yet
  EXPECT_FALSE(bytes.CanCharge(1));
  gNow += 500000;
  EXPECT_TRUE(bytes.TryCharge(500));
  // A clock that goes back counts from there, never a negative refill.
  gNow -= 5e6;
  EXPECT_FALSE(bytes.CanCharge(1));
  bytes.Refill();
  EXPECT_TRUE(bytes.CanCharge(100));
}

// A charge that keeps a share for others stops above it; a charge without takes the share.
TEST(OutputBudget, AKeptShareIsLeftToChargesThatDoNotKeepIt) {
  HeldClock clock;
  OutputBudget b(10, 10);
  int kept = 0;
  for (int i = 0; i < 100; ++i) kept += b.TryCharge(1, 3) ? 1 : 0;
  EXPECT_EQ(kept, 7);
  EXPECT_NEAR(b.MicrosUntil(1, 3), 100000, 1);
  EXPECT_TRUE(b.CanCharge(1));
  int rest = 0;
  for (int i = 0; i < 100; ++i) rest += b.TryCharge() ? 1 : 0;
  EXPECT_EQ(rest, 3);
  EXPECT_NEAR(b.MicrosUntil(1, 3), 400000, 1);
  // A charge larger than what the share leaves waits for a full budget, as one past the burst.
  gNow += 1e6;
  EXPECT_TRUE(b.TryCharge(20, 3));
  EXPECT_FALSE(b.CanCharge(1));
}

// One mark for each log line: a refusal's line is written once until the budget has been
// full again, however the refusals and charges between fall.
TEST(OutputBudget, AMarkSeesEachTimeTheBudgetWasFull) {
  HeldClock clock;
  OutputBudget b(10, 5);
  uint64_t mark = 0, other = 0;
  struct Step {
    double advanceUs;
    int charges;
    bool expected;
  } steps[] = {
      {0, 0, true},        // a fresh budget is full
      {0, 5, false},       // spent, no full since
      {300000, 3, false},  // refilled three, spent them: never full
      {100000, 0, false},
      {600000, 0, true},   // full again
      {0, 1, false},
  };
  for (const Step& s : steps) {
    gNow += s.advanceUs;
    for (int i = 0; i < s.charges; ++i) b.TryCharge();
    EXPECT_EQ(b.FullSince(mark), s.expected) << s.advanceUs;
  }
  EXPECT_TRUE(b.FullSince(other)) << "each mark its own";
  b.Refill();
  EXPECT_TRUE(b.FullSince(mark));
}
