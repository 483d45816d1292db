#pragma once
// Shared by the themed list tests: a fake clock with timers that tests move by hand and
// key states they set, a list that counts the repaints it asks for, and a fixture that
// puts the theme module and the crash ring back to their start values.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "platform/gui/MenuItem.h"
#include "tests/support/CrashRing.h"
#include "tests/ui/ThemeTestSupport.h"
#include "ui/themedlist/ThemedList.h"

namespace kc_test {

class FakeListPlatform : public ThemedListPlatform {
public:
  class Timer : public RepeatTimer {
  public:
    Timer(FakeListPlatform& owner, std::function<void()> tick) : owner_(owner), tick_(std::move(tick)) {
      owner_.timers_.push_back(this);
    }
    ~Timer() override { std::erase(owner_.timers_, this); }
    void Start(int64_t ms) override {
      period_ = ms;
      running_ = true;
      due_ = owner_.now + double(ms) * 1000;
    }
    void SetPeriod(int64_t ms) override {
      period_ = ms;
      due_ = owner_.now + double(ms) * 1000;
    }
    void Stop() override { running_ = false; }
    bool Running() const override { return running_; }
    int64_t Period() const override { return period_; }

  private:
    friend class FakeListPlatform;
    FakeListPlatform& owner_;
    std::function<void()> tick_;
    bool running_ = false;
    int64_t period_ = 0;
    double due_ = 0;
  };

  double Microseconds() override { return now; }
  std::unique_ptr<RepeatTimer> MakeTimer(std::function<void()> tick) override {
    return std::make_unique<Timer>(*this, std::move(tick));
  }
  bool ShiftDown() override { return shift; }
  bool ControlDown() override { return control; }
  bool ContextClick() override { return context; }

  // Moves the clock on, running every tick that falls due on the way, in time order.
  void AdvanceMs(double ms) {
    const double target = now + ms * 1000;
    for (;;) {
      Timer* next = nullptr;
      for (Timer* t : timers_)
        if (t->running_ && t->due_ <= target && (!next || t->due_ < next->due_)) next = t;
      if (!next) break;
      now = next->due_;
      next->due_ = now + double(next->period_) * 1000;
      next->tick_();
    }
    now = target;
  }

  double now = 5e9;
  bool shift = false, control = false, context = false;

private:
  std::vector<Timer*> timers_;
};

// Counts the repaints the list asks for and keeps the rectangles of row repaints.
class ProbeList : public ThemedList {
public:
  explicit ProbeList(std::shared_ptr<ThemedListPlatform> p) : ThemedList(std::move(p)) {}
  struct Rect {
    int64_t x, y, w, h;
    bool operator==(const Rect&) const = default;
  };
  int64_t repaints = 0;
  std::vector<Rect> rects;

protected:
  void RepaintAll() override { ++repaints; }
  void RepaintRect(int64_t x, int64_t y, int64_t w, int64_t h) override { rects.push_back({x, y, w, h}); }
};

// The ring's lines that hold the text.
inline std::vector<std::string> RingLinesWith(const std::string& text) {
  std::vector<std::string> out;
  for (int64_t i = 0; i < Globals::mCrashRingCount; ++i)
    if (Globals::mCrashRing[size_t(i)].find(text) != std::string::npos) out.push_back(Globals::mCrashRing[size_t(i)]);
  return out;
}

class ListTest : public ThemeGuiTest {
protected:
  void SetUp() override {
    ThemeGuiTest::SetUp();
    ClearCrashRing();
    platform = std::make_shared<FakeListPlatform>();
    list = std::make_shared<ProbeList>(platform);
    list->SetBounds(0, 0, 300, 24 * 11);  // header and ten rows
  }
  void TearDown() override {
    list.reset();
    fw::MenuItem::PopUpTestHook = nullptr;
    ClearCrashRing();
    ThemeGuiTest::TearDown();
  }
  // Rows of one cell each, named as given.
  void AddNames(const std::vector<std::string>& names) {
    for (const auto& n : names) list->AddRow(n);
  }
  void AddNumbered(int64_t n) {
    for (int64_t i = 0; i < n; ++i) list->AddRow("row " + std::to_string(i));
  }
  // The first cells of the view, top to bottom.
  std::vector<std::string> ViewCells(int64_t col = 0) {
    std::vector<std::string> out;
    for (int64_t i = 0; i < list->RowCount(); ++i) out.push_back(list->RowAt(i)->Cell(col));
    return out;
  }
  std::vector<int64_t> SelectedViewIndexes() {
    std::vector<int64_t> out;
    for (int64_t i = 0; i < list->RowCount(); ++i)
      if (list->RowAt(i)->Selected) out.push_back(i);
    return out;
  }
  // A plain press and release at (x, y), after the double-click time has passed.
  void Click(int64_t x, int64_t y) {
    platform->AdvanceMs(600);
    list->Event_MouseDown(x, y);
    list->Event_MouseUp(x, y);
  }
  // The y of the middle of view row i, with the header shown and no scrolling.
  int64_t RowMid(int64_t i) const { return list->HeaderH() + i * list->RowHeight() + list->RowHeight() / 2; }

  std::shared_ptr<FakeListPlatform> platform;
  std::shared_ptr<ProbeList> list;
};

}  // namespace kc_test
