#pragma once
// A radio button drawn in the current theme's colours. Buttons belong together by group
// name: selecting one clears the others of its group in its window and in its container.
#include <functional>
#include <string>

#include "platform/gui/CaptionFit.h"
#include "ui/ThemedClickable.h"

class ThemedRadioButton : public ThemedClickable, public fw::CaptionFit {
public:
  ThemedRadioButton() = default;
  const char* KindName() const override { return "ThemedRadioButton"; }
  // "Value" true clears the siblings already made; "GroupName" before it.
  void ApplySetting(const std::string& key, const std::string& value) override;

  bool Value() const { return mValue; }
  // True clears the selected siblings; no event either way.
  void SetValue(bool v);
  const std::string& GroupName() const { return mGroupName; }
  void SetGroupName(const std::string& v) { mGroupName = v; }
  virtual void SilentlyDeselect();

  int64_t CaptionNeededWidth() const override;
  void Event_Paint(fw::Graphics& g, const std::vector<Area>& areas) override;
  void Event_MouseUp(int64_t x, int64_t y) override;

  virtual void Event_ValueChanged(bool value) { if (OnValueChanged) OnValueChanged(*this, value); }
  virtual void Event_Action() { if (OnAction) OnAction(*this); }
  std::function<void(ThemedRadioButton&, bool)> OnValueChanged;
  std::function<void(ThemedRadioButton&)> OnAction;

private:
  void DeselectSiblings();
  void DeselectOne(fw::Control* control);

  bool mValue { false };
  std::string mGroupName;
};
