#pragma once
// A check box drawn in the current theme's colours. A click flips Value and raises
// ValueChanged then Action; setting Value from code raises nothing.
#include <functional>
#include <string>

#include "platform/gui/CaptionFit.h"
#include "ui/ThemedClickable.h"

class ThemedCheckBox : public ThemedClickable, public fw::CaptionFit {
public:
  ThemedCheckBox() = default;
  const char* KindName() const override { return "ThemedCheckBox"; }
  void ApplySetting(const std::string& key, const std::string& value) override;

  bool Value() const { return mValue; }
  void SetValue(bool v) { StoreAndRepaint(mValue, v); }

  int64_t CaptionNeededWidth() const override;
  void Event_Paint(fw::Graphics& g, const std::vector<Area>& areas) override;
  void Event_MouseUp(int64_t x, int64_t y) override;

  virtual void Event_ValueChanged(bool value) { if (OnValueChanged) OnValueChanged(*this, value); }
  virtual void Event_Action() { if (OnAction) OnAction(*this); }
  std::function<void(ThemedCheckBox&, bool)> OnValueChanged;
  std::function<void(ThemedCheckBox&)> OnAction;

private:
  bool mValue { false };
};
