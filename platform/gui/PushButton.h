#pragma once
#include <functional>
#include <string>

#include "platform/gui/Control.h"

namespace fw {

// A push button; Default answers Return, Cancel answers Esc in its window.
class PushButton : public Control {
public:
  PushButton();
  const char* KindName() const override { return "PushButton"; }
  std::string Caption() const;
  void SetCaption(const std::string& c);
  void SetDefault(bool d);
  void SetCancel(bool c);
  bool IsDefault() const { return default_; }
  bool IsCancel() const { return cancel_; }
  void Push();  // as if clicked
  void ApplySetting(const std::string& key, const std::string& value) override;

  virtual void Event_Action() { if (OnAction) OnAction(*this); }
  std::function<void(PushButton&)> OnAction;

protected:
  explicit PushButton(void* widget);
  void Attached() override;

private:
  bool default_ { false }, cancel_ { false };
};

// A flat button that may show a picture beside its caption.
class BevelButton : public PushButton {
public:
  BevelButton();
  const char* KindName() const override { return "BevelButton"; }
};

}  // namespace fw
