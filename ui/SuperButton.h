#pragma once
// The native bevel button with a tool palette's manners: its icon comes from the resource
// folder by a short name, and every SuperButton of one window forms one group in which only
// the last one clicked (or pushed from code) stays pressed in.
#include <functional>
#include <string>

#include "platform/gui/PushButton.h"

class SuperButton : public fw::BevelButton {
public:
  SuperButton() = default;

  // The bevel button's click: this button pressed in, the others out, then MyAction.
  void Event_Action() override;
  // Clears the pressed-in state of every other SuperButton of the same window.
  virtual void disableOthers();
  // A click from code.
  virtual void Push();
  // The icon from name + ".png" in the resource folder; a missing file keeps the icon.
  virtual void SetIcon(const std::string& name);
  using fw::BevelButton::SetIcon;

  virtual void Event_MyAction() { if (OnMyAction) OnMyAction(*this); }
  std::function<void(SuperButton&)> OnMyAction;
};
