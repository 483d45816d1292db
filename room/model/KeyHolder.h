#pragma once
// The main window's timer that remembers the "Show Names" and "Show Doors" check marks
// while Ctrl with Alt, or Ctrl with Shift, flips one of them for as long as the keys are
// held. Outside a hold, names and doors equal the checks; whoever changes a check
// outside a hold calls resetvalues at once.
#include "platform/loop/Loop.h"
#include "room/model/RoomViewState.h"

class KeyHolder : public fw::Timer {
public:
  bool names { false };
  bool doors { false };

  virtual void resetvalues();
  // One look at the keys (the window's action handler): sets the period, flips or
  // restores the checks; true when a check changed and the room wants repainting.
  bool Step(bool ctrl, bool alt, bool shift, bool appActive);
};
