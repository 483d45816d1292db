/*
 * Gives the program its clock, sleep and delayed calls, each replaceable by a hook; without one
 * the platform loop's are used.
 */
#include "ui/UiClock.h"

#include <chrono>
#include <thread>

#include "platform/loop/Loop.h"

namespace UiClock {

int64_t Ticks() { return TicksHook ? TicksHook() : fw::Ticks(); }

void SleepUntilTick(int64_t tick) {
  if (SleepUntilTickHook) return SleepUntilTickHook(tick);
  // A tick is a sixtieth of a second: 3 ticks left sleep 50000 + 200 microseconds, then the clock
  // is checked again.
  for (int64_t now = fw::Ticks(); now < tick; now = fw::Ticks())
    std::this_thread::sleep_for(std::chrono::microseconds((tick - now) * 1000000 / 60 + 200));
}

void CallLater(int64_t ms, std::function<void()> fn) {
  if (CallLaterHook) return CallLaterHook(ms, std::move(fn));
  fw::CallLater(ms, std::move(fn));
}

void Clear() {
  TicksHook = nullptr;
  SleepUntilTickHook = nullptr;
  CallLaterHook = nullptr;
}

}  // namespace UiClock
