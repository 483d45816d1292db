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
  // Otherwise takes nothing: false.
  bool TryCharge(double units = 1);
  // Would `units` be allowed now (nothing is taken)?
  bool CanCharge(double units = 1);
  // Microseconds until `units` would be allowed (0 when they are now).
  double MicrosUntil(double units = 1);
  // Back to full, as after a quiet while (a new room, a new connection).
  void Refill();

  double PerSecond() const { return mPerSecond; }
  double Burst() const { return mBurst; }

  // The budgets' clock, in microseconds: tests hold it to count what a burst is allowed.
  static double (*clockMicros)();

private:
  void Update();
  double mPerSecond;
  double mBurst;
  double mLevel;
  double mStamp;
};
