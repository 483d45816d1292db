/*
 * Runs a request at once when the budget allows, and otherwise stores it for one delayed call.
 * That call runs whatever Ask stored last.
 */
#include "core/PacedLatest.h"

#include <utility>

void PacedLatest::Ask(std::function<void()> show, const std::function<void()>& replaced) {
  if (!mDue.Pending() && mShows.TryCharge()) return show();
  if (mDue.Pending() && mShows.FullSince(mReplacedNote) && replaced) replaced();
  mWaiting = std::move(show);
  if (!mDue.Pending()) Arm();
}

void PacedLatest::Arm() {
  // The division drops the fraction, so one millisecond is added to avoid waking too early.
  mDue = fw::CallLater(int64_t(mShows.MicrosUntil() / 1000) + 1, [this] {
    if (!mShows.TryCharge()) return Arm();
    // Moved out before it runs, so a show that asks again can store its successor.
    auto show = std::move(mWaiting);
    mWaiting = nullptr;
    if (show) show();
  });
}

void PacedLatest::Reset() {
  mDue.Cancel();
  mWaiting = nullptr;
  mShows.Refill();
  mReplacedNote = 0;
}
