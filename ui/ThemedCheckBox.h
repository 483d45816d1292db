#pragma once
// A check box drawn in the current theme's colours. A click flips Value and raises
// ValueChanged then Action; setting Value from code raises nothing.
#include <functional>
#include <string>

#include "ui/ThemedCanvas.h"

class ThemedCheckBox : public ThemedCanvas {
public:
  ThemedCheckBox() = default;

  const std::string& Caption() const { return mCaption; }
  void SetCaption(const std::string& v) { StoreAndRepaint(mCaption, v); }
  bool Value() const { return mValue; }
  void SetValue(bool v) { StoreAndRepaint(mValue, v); }
  bool Hover() const { return mHover; }
  bool Pressed() const { return mPressed; }

  void Event_Paint(fw::Graphics& g, const std::vector<Area>& areas) override;
  bool Event_MouseDown(int64_t x, int64_t y) override;
  void Event_MouseUp(int64_t x, int64_t y) override;
  void Event_MouseEnter() override;
  void Event_MouseExit() override;

  virtual void Event_ValueChanged(bool value) { if (OnValueChanged) OnValueChanged(*this, value); }
  virtual void Event_Action() { if (OnAction) OnAction(*this); }
  std::function<void(ThemedCheckBox&, bool)> OnValueChanged;
  std::function<void(ThemedCheckBox&)> OnAction;

private:
  std::string mCaption;
  bool mValue { false };
  bool mHover { false };
  bool mPressed { false };
};
