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
