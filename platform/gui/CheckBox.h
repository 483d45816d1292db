#pragma once
#include <functional>
#include <string>

#include "platform/gui/Control.h"

namespace fw {

class CheckBox : public Control {
public:
  CheckBox();
  const char* KindName() const override { return "CheckBox"; }
  std::string Caption() const;
  void SetCaption(const std::string& c);
  bool Value() const;
  void SetValue(bool v);  // raises Action, as a click would
  void ApplySetting(const std::string& key, const std::string& value) override;

  virtual void Event_Action() { if (OnAction) OnAction(*this); }
  std::function<void(CheckBox&)> OnAction;

protected:
  explicit CheckBox(void* widget);
};

// Radio buttons with the same parent form one group: choosing one clears the others.
class RadioButton : public CheckBox {
public:
  RadioButton();
  const char* KindName() const override { return "RadioButton"; }

protected:
  void Attached() override;
};

}  // namespace fw
