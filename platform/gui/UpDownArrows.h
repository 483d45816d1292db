#pragma once
// Two small stacked arrow buttons: Up is raised when the upper one is pressed, Down when
// the lower one is. Each press is one event.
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

  // The two native buttons, upper first (for tests that press them).
  void* UpButton() const { return up_; }
  void* DownButton() const { return down_; }

private:
  void* up_ { nullptr };
  void* down_ { nullptr };
};

}  // namespace fw
