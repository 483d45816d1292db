#pragma once
// Two small stacked arrow buttons: Up is raised when the upper one is pressed, Down when
// the lower one is. Each press is one event; holding a button does not repeat it.
#include <functional>

#include "platform/gui/Control.h"

namespace fw {

class UpDownArrows : public Control {
public:
  UpDownArrows();
  const char* KindName() const override { return "UpDownArrows"; }

  virtual void Event_Up() { if (OnUp) OnUp(*this); }
  virtual void Event_Down() { if (OnDown) OnDown(*this); }
  std::function<void(UpDownArrows&)> OnUp, OnDown;

  // -1 while the upper button is held down, 1 for the lower one, 0 otherwise.
  int Pressed() const { return pressed_; }

  struct Glue;

private:
  int pressed_ { 0 };
};

}  // namespace fw
