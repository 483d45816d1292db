#pragma once
// The output budgets' clock held still for a test's scope, moved only by hand: what a burst
// is allowed is then exact, however slow or fast the machine runs the test.
#include "core/OutputBudget.h"
#include "platform/loop/Loop.h"

namespace kc_test {

struct HeldBudgetClock {
  HeldBudgetClock() { OutputBudget::clockMicros = [] { return now; }; }
  ~HeldBudgetClock() { OutputBudget::clockMicros = &fw::Microseconds; }
  HeldBudgetClock(const HeldBudgetClock&) = delete;
  HeldBudgetClock& operator=(const HeldBudgetClock&) = delete;
  // Microseconds; far past any budget's last charge, so a budget made before is full.
  static inline double now = 1e15;
};

}  // namespace kc_test
