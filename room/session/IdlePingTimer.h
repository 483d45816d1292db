#pragma once
// The keep-alive of one session: a repeating timer whose countdown every message on the
// send path restarts, so only an idle session pings. It ticks whether connected or not;
// while the session is offline a tick sends nothing.
#include <cstdint>

#include "platform/loop/Loop.h"

class TheRoom;

class IdlePingTimer : public fw::Timer {
public:
  IdlePingTimer(TheRoom* room, int64_t periodMs = 100000);

  // Cleared by the session's tear-down; a tick without a session does nothing.
  TheRoom* parentroom { nullptr };

  void Event_Action() override;
};
