#include "core/OutputBudget.h"

#include <algorithm>
#include <utility>

#include "platform/loop/Loop.h"

double (*OutputBudget::clockMicros)() = &fw::Microseconds;

OutputBudget::OutputBudget(double perSecond, double burst)
    : mPerSecond(perSecond), mBurst(std::max(burst, 1.0)), mLevel(mBurst), mStamp(clockMicros()) {}

void OutputBudget::Update() {
  const double now = clockMicros();
  // A clock that went back (a test's, or one reset) restarts the count from now.
  if (now > mStamp) {
    const double level = std::min(mBurst, mLevel + (now - mStamp) * mPerSecond / 1e6);
    mFulls += level >= mBurst && mLevel < mBurst;
    mLevel = level;
  }
  mStamp = now;
}

// A charge larger than the burst goes through once the budget is full and leaves it in debt,
// so one big output after a quiet while is allowed and the next waits for it to be paid. A
// share kept for others is never charged: what is left of the burst above it is the most.
double OutputBudget::Need(double units, double keep) const {
  keep = std::clamp(keep, 0.0, mBurst - 1);
  return std::min(units, mBurst - keep) + keep;
}

bool OutputBudget::CanCharge(double units, double keep) {
  Update();
  return mLevel >= Need(units, keep);
}

bool OutputBudget::TryCharge(double units, double keep) {
  if (!CanCharge(units, keep)) return false;
  mLevel -= units;
  return true;
}

double OutputBudget::MicrosUntil(double units, double keep) {
  Update();
  const double need = Need(units, keep);
  if (mLevel >= need) return 0;
  if (mPerSecond <= 0) return 1e18;
  return (need - mLevel) * 1e6 / mPerSecond;
}

void OutputBudget::Refill() {
  mFulls += mLevel < mBurst;
  mLevel = mBurst;
  mStamp = clockMicros();
}

bool OutputBudget::FullSince(uint64_t& mark) {
  Update();
  return std::exchange(mark, mFulls) != mFulls;
}
