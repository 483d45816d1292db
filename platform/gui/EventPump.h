#pragma once
// A bounded run of the toolkit's pending events, for code that must let a change of the
// window (a resize) settle without waiting: it stops when no event is left, after
// maxEvents events, or once maxMicroseconds have passed, each tested before an event.
#include <cstdint>

namespace fw {

struct PumpResult {
  int64_t events = 0;     // events dispatched
  double microseconds = 0;  // time spent, the last test included
  bool cut = false;       // the time limit was reached
};
PumpResult PumpEvents(int64_t maxEvents, double maxMicroseconds);

}  // namespace fw
