#pragma once
// The one seam through which the strips and the toolbar read the time and wait: the tick
// counter (60 a second), a sleep to a given tick, and one-shot delayed calls. Unset, the
// framework's own are used; tests put a fake clock in.
#include <cstdint>
#include <functional>

namespace UiClock {
inline std::function<int64_t()> TicksHook;
inline std::function<void(int64_t tick)> SleepUntilTickHook;
inline std::function<void(int64_t ms, std::function<void()>)> CallLaterHook;

int64_t Ticks();
// Sleeps (no event is handled) until the tick counter reaches tick.
void SleepUntilTick(int64_t tick);
void CallLater(int64_t ms, std::function<void()> fn);
void Clear();
}  // namespace UiClock
