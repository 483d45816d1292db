/*
 * Lets a control test decide when time passes and what the input devices report. SetUp points the
 * hooks of the controls at members of the fixture, so a test assigns mouseX or held and the next
 * query reads it. Timers made through ControlClock::MakeTimer register with the fixture's
 * FakeClock, which fires them from Advance on the test's own thread. TearDown puts the hooks back
 * to null because their lambdas capture the fixture and would dangle after it.
 */
#pragma once
// Shared by the custom-control tests: a fake clock behind every timer of the controls, a
// pointer, keyboard and beep of the test's own, an empty crash ring, and the module state
// (open dropdown, tool tip window, room provider) put back after each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "tests/support/CrashRing.h"
#include "tests/ui/ThemeTestSupport.h"
#include "ui/controls/ControlClock.h"
#include "ui/controls/MacTooltipWin.h"
#include "ui/controls/ThemedDropdownOverlay.h"
#include "ui/controls/ToolTipHooks.h"

namespace kc_test {

class FakeClock {
public:
  class Timer : public ControlTimer {
  public:
    // A timer adds itself to the clock's list here and its destructor erases it, so the clock
    // holds plain pointers and must outlive its timers.
    explicit Timer(FakeClock& c) : clock_(c) { clock_.timers_.push_back(this); }
    ~Timer() override { std::erase(clock_.timers_, this); }
    int64_t Period() const override { return period_; }
    void SetPeriod(int64_t ms) override {
      period_ = ms;
      // A new period counts from now, not from the last tick: set to 50 at time 400, a running
      // timer is next due at 450.
      if (Enabled()) due_ = clock_.now_ + ms;
    }
    fw::Timer::Mode RunMode() const override { return mode_; }
    void SetRunMode(fw::Timer::Mode m) override {
      const bool was = Enabled();
      mode_ = m;
      // Re-arms only on the change from disabled to enabled, so switching a running timer between
      // modes keeps its due time.
      if (Enabled() && !was) due_ = clock_.now_ + period_;
    }
    int64_t due_ { 0 };

  private:
    FakeClock& clock_;
    int64_t period_ { 1000 };
    fw::Timer::Mode mode_ { fw::Timer::Mode::Off };
  };

  int64_t now_ { 0 };  // milliseconds
  std::vector<Timer*> timers_;

  // Runs every tick that falls due within the next ms milliseconds, in time order.
  void Advance(int64_t ms) {
    const int64_t until = now_ + ms;
    for (;;) {
      // The search restarts after each tick, since an Action may create, destroy or re-arm timers.
      // On equal due times the one registered first wins.
      Timer* next = nullptr;
      for (Timer* t : timers_)
        if (t->Enabled() && t->due_ <= until && (!next || t->due_ < next->due_)) next = t;
      if (!next) break;
      now_ = next->due_;
      // The timer is stopped or given its next due time before Action runs, so whatever Action
      // sets on it is not overwritten.
      if (next->RunMode() == fw::Timer::Mode::Single)
        next->SetRunMode(fw::Timer::Mode::Off);
      else
        next->due_ = now_ + next->Period();
      if (next->Action) next->Action(*next);
    }
    now_ = until;
  }
  // 60 ticks to the second, rounded down: 1000 ms gives 60 and 1017 ms gives 61.
  int64_t Ticks() const { return now_ * 60 / 1000; }
};

class ControlsTest : public ThemeGuiTest {
protected:
  void SetUp() override {
    ThemeGuiTest::SetUp();
    ControlClock::MakeTimer = [this] { return std::make_unique<FakeClock::Timer>(clock); };
    ControlClock::TicksNow = [this] { return clock.Ticks(); };
    ControlPointer::DownNow = [this] { return mouseDown; };
    ControlPointer::XNow = [this] { return mouseX; };
    ControlPointer::YNow = [this] { return mouseY; };
    ControlKeys::ShiftNow = [this] { return shift; };
    ControlKeys::KeyDownNow = [this](int64_t code) { return std::find(held.begin(), held.end(), code) != held.end(); };
    ControlKeys::BeepNow = [this] { ++beeps; };
    ClearRing();
  }
  void TearDown() override {
    if (auto open = Globals::gActiveDropdown) open->Dismiss(false);
    Globals::gActiveDropdown.reset();
    if (MacTooltipWin::Exists()) {
      MacTooltipWin::Instance().HideNow();
      // A timer from MakeTimer refers to this test's clock, and this window object is reached
      // through a static Instance, so the timer is released while the clock still exists.
      MacTooltipWin::Instance().mHideTimer.reset();
    }
    ToolTipHooks::CurrentRoom = nullptr;
    Globals::IsTooltipWindow = nullptr;
    Globals::ClearToolTip = nullptr;
    for (auto& w : windows)
      if (!w->IsClosed()) w->Close();
    windows.clear();
    fw::DoEvents(0);
    ControlClock::MakeTimer = nullptr;
    ControlClock::TicksNow = nullptr;
    ControlPointer::DownNow = nullptr;
    ControlPointer::XNow = ControlPointer::YNow = nullptr;
    ControlKeys::ShiftNow = nullptr;
    ControlKeys::KeyDownNow = nullptr;
    ControlKeys::BeepNow = nullptr;
    ClearRing();
    ThemeGuiTest::TearDown();
  }

  static void ClearRing() {
    ClearCrashRing();
  }
  // The ring's lines that contain the text.
  static std::vector<std::string> RingLines(const std::string& containing) {
    std::vector<std::string> out;
    for (int64_t i = 0; i < Globals::mCrashRingCount; ++i)
      if (Globals::mCrashFirst[size_t(i)].find(containing) != std::string::npos) out.push_back(Globals::mCrashFirst[size_t(i)]);
    return out;
  }

  // A shown window of the given size, closed after the test.
  std::shared_ptr<fw::Window> NewWindow(int64_t w = 400, int64_t h = 300) {
    auto win = std::make_shared<fw::Window>(fw::Window::Kind::Document, w, h);
    win->Show();
    fw::DoEvents(20);
    windows.push_back(win);
    return win;
  }

  // Declared before windows because members are destroyed in reverse order: a timer owned by a
  // control in a window can still unregister.
  FakeClock clock;
  bool mouseDown = false, shift = false;
  int64_t mouseX = 0, mouseY = 0;
  std::vector<int64_t> held;
  int beeps = 0;
  std::vector<std::shared_ptr<fw::Window>> windows;
};

}  // namespace kc_test
