#include "room/session/IdlePingTimer.h"

#include "room/TheRoom.h"

IdlePingTimer::IdlePingTimer(TheRoom* room, int64_t periodMs) : parentroom(room) {
  SetPeriod(periodMs);
  SetRunMode(Mode::Multiple);
}

void IdlePingTimer::Event_Action() {
  if (parentroom != nullptr && !parentroom->error) parentroom->sendPing();
}
