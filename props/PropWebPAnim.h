#pragma once
// The one player of animated props. Every 15 ms it works out, for each animated prop the
// shown room uses, which frame is due by the frames' own delays on the microsecond clock,
// swaps the record's picture when the frame changed (updateProp marks it) and starts the
// shown room's flush. Props a script holds show their held frame.
//
// Edges:
// - A fault inside one tick ends that tick only: it is logged and the timer keeps running.
// - Timing is per id and checksum and survives the record: a prop cached again picks up
//   where it stood.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/loop/Loop.h"

struct PropInfo;

class PropWebPAnim {
public:
  virtual ~PropWebPAnim();
  virtual void Start();
  virtual void Stop();
  void TimerFired(fw::Timer& timer);
  static void StepFrame(PropInfo& prop);
  static int64_t FrameDelayMs(const PropInfo& prop);

  // The microsecond clock; tests put a fake one here.
  std::function<double()> Clock = [] { return fw::Microseconds(); };

  std::unique_ptr<fw::Timer> mTimer;
  std::map<std::string, double> mFrameStart;
  std::map<std::string, double> mShownAt;
  std::map<std::string, int64_t> mShownIdx;

private:
  void tick();
};
