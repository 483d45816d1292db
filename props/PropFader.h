#pragma once
// The one fade timer of the program: every 5 ms each cached prop still fading moves one
// step (opacity 0.1 … 1.0), and the shown room is flushed once per tick. A tick that finds
// nothing fading switches the timer off and releases it (PropInfo::FadeTimer becomes nil).
#include "platform/loop/Loop.h"

class PropFader : public fw::Timer {
public:
  void Event_Action() override;
};
