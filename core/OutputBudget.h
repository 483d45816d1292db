#pragma once
// What a room may make the program put out over time (messages to the server, files on
// disk, log lines, web requests, beeps): a rate with a small burst, charged by the code that
// makes the output. A charge past the budget is refused; the caller drops, merges or folds.
#include <cstdint>

class OutputBudget {
public:
  // `perSecond` units come back each second, up to `burst` held at once; a fresh budget is full.
  OutputBudget(double perSecond, double burst);

  // Takes `units` when they are there (or, for more than the burst, when it is full): true.
  // Otherwise takes nothing: false. With `keep`, the charge must also leave that much in the
  // budget (a share of the burst kept for outputs of another kind).
  bool TryCharge(double units = 1, double keep = 0);
  // Would `units` be allowed now (nothing is taken)?
  bool CanCharge(double units = 1, double keep = 0);
  // Microseconds until `units` would be allowed (0 when they are now).
  double MicrosUntil(double units = 1, double keep = 0);
  // Back to full, as after a quiet while (a new room, a new connection).
  void Refill();
  // Whether the budget has been full since `mark` was last taken here, taking it: a caller
  // writing one log line for each burst of refusals keeps a mark for that line.
  bool FullSince(uint64_t& mark);

  double PerSecond() const { return mPerSecond; }
  double Burst() const { return mBurst; }

  // The budgets' clock, in microseconds: tests hold it to count what a burst is allowed.
  static double (*clockMicros)();

private:
  void Update();
  double Need(double units, double keep) const;
  double mPerSecond;
  double mBurst;
  double mLevel;
  double mStamp;
  uint64_t mFulls { 1 };  // the times the budget has become full, a fresh one counting once
};
