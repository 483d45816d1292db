/*
 * Stores the switch whether or not a room is open, and passes its inverse to the current room's
 * timers.
 */
#include "windows/PerformanceModule.h"

#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "room/TheRoom.h"

void PerformanceModule::roomAnimDisabled_Action(bool disabled) {
  Pref::roomAnimDisabled = disabled;
  if (auto main = MainIfOpen(); main && main->currentroom) main->currentroom->SetAnimationTimersRunning(!disabled);
}
