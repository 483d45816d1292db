#include "core/OutputBudget.h"

#include <algorithm>

#include "platform/loop/Loop.h"

double (*OutputBudget::clockMicros)() = &fw::Microseconds;

OutputBudget::OutputBudget(double perSecond, double burst)
    : mPerSecond(perSecond), mBurst(std::max(burst, 1.0)), mLevel(mBurst), mStamp(clockMicros()) {}

void OutputBudget::Update() {
  const double now = clockMicros();
  // A clock that went back (a test's, or one reset) restarts the count from now.
  if (now > mStamp) mLevel = std::min(mBurst, mLevel + (now - mStamp) * mPerSecond / 1e6);
  mStamp = now;
}

// A charge larger than the burst goes through once the budget is full and leaves it in debt,
// so one big output after a quiet while is allowed and the next waits for it to be paid.
bool OutputBudget::CanCharge(double units) {
  Update();
  return mLevel >= std::min(units, mBurst);
}

bool OutputBudget::TryCharge(double units) {
  if (!CanCharge(units)) return false;
  mLevel -= units;
  return true;
}

double OutputBudget::MicrosUntil(double units) {
  Update();
  const double need = std::min(units, mBurst);
  if (mLevel >= need) return 0;
  if (mPerSecond <= 0) return 1e18;
  return (need - mLevel) * 1e6 / mPerSecond;
}

void OutputBudget::Refill() {
  mLevel = mBurst;
  mStamp = clockMicros();
}
