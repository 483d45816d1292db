/*
 * Answers each request for a timer, ticks, pointer, keys or beep from its hook when one is set,
 * and from the platform otherwise. The hooks are looked up at every call, so a change takes effect
 * at the next one, but a timer already handed out stays the kind it was.
 */
#include "ui/controls/ControlClock.h"

#include "platform/gui/Keyboard.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/Screen.h"

namespace {
class LoopTimer : public ControlTimer {
public:
  LoopTimer() {
    // Action is read when the timer fires, so it may be set or replaced after creation. The lambda
    // holds this object's address, so the object must not be copied or moved.
    timer_.Action = [this](fw::Timer&) {
      if (Action) Action(*this);
    };
  }
  int64_t Period() const override { return timer_.Period(); }
  void SetPeriod(int64_t ms) override { timer_.SetPeriod(ms); }
  fw::Timer::Mode RunMode() const override { return timer_.RunMode(); }
  void SetRunMode(fw::Timer::Mode mode) override { timer_.SetRunMode(mode); }

private:
  fw::Timer timer_;
};
}  // namespace

namespace ControlClock {
std::unique_ptr<ControlTimer> NewTimer() { return MakeTimer ? MakeTimer() : std::make_unique<LoopTimer>(); }
int64_t Ticks() { return TicksNow ? TicksNow() : fw::Ticks(); }
}  // namespace ControlClock

namespace ControlPointer {
bool Down() { return DownNow ? DownNow() : fw::Mouse::Down(); }
int64_t X() { return XNow ? XNow() : fw::Mouse::X(); }
int64_t Y() { return YNow ? YNow() : fw::Mouse::Y(); }
}  // namespace ControlPointer

namespace ControlKeys {
bool Shift() { return ShiftNow ? ShiftNow() : fw::Keyboard::AsyncShiftKey(); }
bool KeyDown(int64_t code) { return KeyDownNow ? KeyDownNow(code) : fw::Keyboard::AsyncKeyDown(code); }
void Beep() {
  if (BeepNow)
    BeepNow();
  else
    fw::Beep();
}
}  // namespace ControlKeys
