#pragma once
// What a ThemedList asks of the platform beyond drawing: the microsecond clock, its one
// repeat timer, the live Shift and Control state and whether the press being handled is
// a contextual click. The list takes it at construction; tests hand in a fake that moves
// time by hand.
#include <cstdint>
#include <functional>
#include <memory>

class ThemedListPlatform {
public:
  // A repeating timer whose period can change while it runs.
  class RepeatTimer {
  public:
    virtual ~RepeatTimer() = default;
    // Switches it on in repeating mode, the first tick a period from now.
    virtual void Start(int64_t periodMs) = 0;
    // The next tick comes a period from now; a stopped timer stays stopped.
    virtual void SetPeriod(int64_t periodMs) = 0;
    virtual void Stop() = 0;
    virtual bool Running() const = 0;
    virtual int64_t Period() const = 0;
  };

  virtual ~ThemedListPlatform() = default;
  virtual double Microseconds() = 0;
  // The tick runs on the event loop; the timer never ticks after it is destroyed.
  virtual std::unique_ptr<RepeatTimer> MakeTimer(std::function<void()> tick) = 0;
  virtual bool ShiftDown() = 0;
  virtual bool ControlDown() = 0;
  virtual bool ContextClick() = 0;

  // The real clock, an fw::Timer and the keyboard and mouse state.
  static std::shared_ptr<ThemedListPlatform> System();
};
