#pragma once
// A slider and a scroll bar share their range model: Minimum, Maximum, Value, LineStep,
// PageStep. ValueChanged is raised on every change of Value, by the user or the program,
// also when a narrowed range moves it.
#include <cstdint>
#include <functional>

#include "platform/gui/Control.h"

namespace fw {

class RangeControl : public Control {
public:
  int64_t Minimum() const;
  int64_t Maximum() const;
  int64_t Value() const;
  int64_t LineStep() const;
  int64_t PageStep() const;
  void SetMinimum(int64_t v);
  void SetMaximum(int64_t v);
  void SetValue(int64_t v);  // kept within Minimum..Maximum
  void SetLineStep(int64_t v);
  void SetPageStep(int64_t v);
  void ApplySetting(const std::string& key, const std::string& value) override;

  virtual void Event_ValueChanged() { if (OnValueChanged) OnValueChanged(*this); }
  std::function<void(RangeControl&)> OnValueChanged;

protected:
  explicit RangeControl(void* widget);
  void* adjustment() const;
  virtual void rangeChanged() {}
  // True keeps a change the toolkit reports from ValueChanged for now.
  virtual bool holdReport() { return false; }
  void holdValue();  // back within the range after it changed
  int64_t last_ { 0 };

private:
  struct Glue;
};

// A press of the primary button in the track moves the thumb by a page toward the pointer
// (again while it is held); the thumb itself is dragged.
class Slider : public RangeControl {
public:
  Slider();
  ~Slider() override;
  const char* KindName() const override { return "Slider"; }
  // Live (the default): ValueChanged follows the thumb while it is dragged. Otherwise the
  // thumb still moves, and ValueChanged comes once when the button is let go, if the value
  // then differs from the one at the press.
  bool LiveScroll() const { return live_; }
  void SetLiveScroll(bool live);
  // Tick marks along the bottom, one at every interval-th value from the minimum (the
  // maximum's own included); 0 for none. They follow later changes of the range.
  void SetTickInterval(int64_t interval);
  int64_t TickInterval() const { return tickInterval_; }
  void ApplySetting(const std::string& key, const std::string& value) override;

protected:
  void rangeChanged() override;
  bool holdReport() override;

private:
  struct Glue;
  void letGo();
  int64_t tickInterval_ { 0 };
  bool live_ { true };
  bool held_ { false }, heldChange_ { false };
  int64_t valueAtPress_ { 0 };
};

class ScrollBar : public RangeControl {
public:
  ScrollBar();
  const char* KindName() const override { return "ScrollBar"; }

protected:
  void Attached() override;  // vertical when taller than wide
};

}  // namespace fw
