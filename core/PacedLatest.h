#pragma once
// A window a room or server may ask for again and again (a page, an approval request): shown
// at most once a gap. A request within the gap waits and is shown when the gap ends, a later
// one taking its place, so the last one asked is the one shown; the caller is told once for
// each burst of requests so replaced, to write one line for them.
#include <cstdint>
#include <functional>

#include "core/OutputBudget.h"
#include "platform/loop/Loop.h"

class PacedLatest {
public:
  explicit PacedLatest(double gapSeconds) : mShows(1 / gapSeconds, 1) {}
  ~PacedLatest() { mDue.Cancel(); }
  PacedLatest(const PacedLatest&) = delete;
  PacedLatest& operator=(const PacedLatest&) = delete;

  // Shows now when the gap allows and nothing waits; else `show` waits in place of the one
  // waiting, `replaced` called first when that starts a burst of replacements.
  void Ask(std::function<void()> show, const std::function<void()>& replaced = {});
  // The waiting one dropped and the gap forgotten, as for a fresh start.
  void Reset();
  bool Waiting() const { return mDue.Pending(); }

private:
  void Arm();
  OutputBudget mShows;
  uint64_t mReplacedNote { 0 };
  std::function<void()> mWaiting;
  fw::CallLaterHandle mDue;
};
