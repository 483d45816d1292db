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
  void holdValue();  // back within the range after it changed
  int64_t last_ { 0 };
};

class Slider : public RangeControl {
public:
  Slider();
  const char* KindName() const override { return "Slider"; }
  // Live: ValueChanged follows the thumb while dragged; otherwise it comes on release.
  void SetLiveScroll(bool live);
  // Tick marks along the bottom, one at every interval-th value from the minimum (the
  // maximum's own included); 0 for none. They follow later changes of the range.
  void SetTickInterval(int64_t interval);
  int64_t TickInterval() const { return tickInterval_; }
  void ApplySetting(const std::string& key, const std::string& value) override;

protected:
  void rangeChanged() override;

private:
  int64_t tickInterval_ { 0 };
};

class ScrollBar : public RangeControl {
public:
  ScrollBar();
  const char* KindName() const override { return "ScrollBar"; }

protected:
  void Attached() override;  // vertical when taller than wide
};

}  // namespace fw
