/*
 * Backs the list's platform interface with the real clock, keyboard, mouse and an fw::Timer, where
 * one stateless object serves every caller and MakeTimer hands each caller a timer of its own.
 */
#include "ui/themedlist/ThemedListPlatform.h"

#include "platform/gui/Keyboard.h"
#include "platform/gui/Mouse.h"
#include "platform/loop/Loop.h"

namespace {

class SystemTimer : public ThemedListPlatform::RepeatTimer {
public:
  explicit SystemTimer(std::function<void()> tick) {
    // The closure owns the callback, so it lives as long as mTimer does.
    mTimer.Action = [tick = std::move(tick)](fw::Timer&) { tick(); };
  }
  void Start(int64_t periodMs) override {
    // Switching off first lets Start also restart a running timer: the new period is in place
    // before repeating mode comes back on.
    mTimer.SetRunMode(fw::Timer::Mode::Off);
    mTimer.SetPeriod(periodMs);
    mTimer.SetRunMode(fw::Timer::Mode::Multiple);
  }
  void SetPeriod(int64_t periodMs) override { mTimer.SetPeriod(periodMs); }
  void Stop() override { mTimer.SetRunMode(fw::Timer::Mode::Off); }
  bool Running() const override { return mTimer.Enabled(); }
  int64_t Period() const override { return mTimer.Period(); }

private:
  fw::Timer mTimer;
};

class SystemPlatform : public ThemedListPlatform {
public:
  double Microseconds() override { return fw::Microseconds(); }
  std::unique_ptr<RepeatTimer> MakeTimer(std::function<void()> tick) override {
    return std::make_unique<SystemTimer>(std::move(tick));
  }
  bool ShiftDown() override { return fw::Keyboard::AsyncShiftKey(); }
  bool ControlDown() override { return fw::Keyboard::AsyncControlKey(); }
  bool ContextClick() override { return fw::Mouse::IsContextualClick(); }
};

}  // namespace

std::shared_ptr<ThemedListPlatform> ThemedListPlatform::System() {
  // Built on the first call and kept until the program ends; later calls share it.
  static const auto system = std::make_shared<SystemPlatform>();
  return system;
}
