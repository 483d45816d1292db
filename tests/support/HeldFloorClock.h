#pragma once
// The floor of progress's clock held still for a test's scope and moved only by hand, from
// any thread: a minute of a transfer passes at once, however slow or fast the machine. It
// counts its readings, so a test can wait for the floor to have looked at it.
#include <atomic>
#include <cstdint>

#include "net/ProgressFloor.h"
#include "platform/loop/Loop.h"

namespace kc_test {

struct HeldFloorClock {
  HeldFloorClock() {
    ProgressFloor::clockMicros = [] {
      ++readings;
      return now.load();
    };
  }
  ~HeldFloorClock() { ProgressFloor::clockMicros = &fw::Microseconds; }
  HeldFloorClock(const HeldFloorClock&) = delete;
  HeldFloorClock& operator=(const HeldFloorClock&) = delete;
  static void Pass(double seconds) { now.fetch_add(seconds * 1e6); }
  static inline std::atomic<double> now { 1e12 };  // microseconds
  static inline std::atomic<uint64_t> readings { 0 };
};

}  // namespace kc_test
