#pragma once
// A radio button drawn in the current theme's colours. Buttons belong together by group
// name: selecting one clears the others of its group in its window and in its container.
#include <functional>
#include <string>

#include "ui/ThemedCanvas.h"

class ThemedRadioButton : public ThemedCanvas {
public:
  ThemedRadioButton() = default;

  const std::string& Caption() const { return mCaption; }
  void SetCaption(const std::string& v) { StoreAndRepaint(mCaption, v); }
  bool Value() const { return mValue; }
  // True clears the selected siblings; no event either way.
  void SetValue(bool v);
  const std::string& GroupName() const { return mGroupName; }
  void SetGroupName(const std::string& v) { mGroupName = v; }
  bool Hover() const { return mHover; }
  bool Pressed() const { return mPressed; }
  virtual void SilentlyDeselect();

  void Event_Paint(fw::Graphics& g, const std::vector<Area>& areas) override;
  bool Event_MouseDown(int64_t x, int64_t y) override;
  void Event_MouseUp(int64_t x, int64_t y) override;
  void Event_MouseEnter() override;
  void Event_MouseExit() override;

  virtual void Event_ValueChanged(bool value) { if (OnValueChanged) OnValueChanged(*this, value); }
  virtual void Event_Action() { if (OnAction) OnAction(*this); }
  std::function<void(ThemedRadioButton&, bool)> OnValueChanged;
  std::function<void(ThemedRadioButton&)> OnAction;

private:
  void DeselectSiblings();
  void DeselectOne(fw::Control* control);

  std::string mCaption;
  bool mValue { false };
  std::string mGroupName;
  bool mHover { false };
  bool mPressed { false };
};
