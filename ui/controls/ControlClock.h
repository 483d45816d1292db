#pragma once
// The one seam through which the custom controls get their timers and their tick count,
// so that tests can run them on a clock of their own. Unset, real loop timers and
// fw::Ticks are used.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/loop/Loop.h"

class ControlTimer {
public:
  virtual ~ControlTimer() = default;
  virtual int64_t Period() const = 0;
  virtual void SetPeriod(int64_t ms) = 0;  // restarts the wait when running
  virtual fw::Timer::Mode RunMode() const = 0;
  virtual void SetRunMode(fw::Timer::Mode mode) = 0;
  bool Enabled() const { return RunMode() != fw::Timer::Mode::Off; }
  // Raised on the loop; a single-shot timer is already off when this runs.
  std::function<void(ControlTimer&)> Action;
};

namespace ControlClock {
inline std::function<std::unique_ptr<ControlTimer>()> MakeTimer;
inline std::function<int64_t()> TicksNow;

std::unique_ptr<ControlTimer> NewTimer();
int64_t Ticks();  // sixtieths of a second
}  // namespace ControlClock

// The global pointer state in screen coordinates, through the same seam (unset: fw::Mouse).
namespace ControlPointer {
inline std::function<bool()> DownNow;
inline std::function<int64_t()> XNow, YNow;

bool Down();
int64_t X();
int64_t Y();
}  // namespace ControlPointer

// The keyboard state and the system beep, through the same seam (unset: fw::Keyboard, fw::Beep).
namespace ControlKeys {
inline std::function<bool()> ShiftNow;
inline std::function<bool(int64_t code)> KeyDownNow;
inline std::function<void()> BeepNow;

bool Shift();
bool KeyDown(int64_t code);
void Beep();
}  // namespace ControlKeys
