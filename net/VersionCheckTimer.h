#pragma once
// Waits its delay once, then starts one update check on the stable or the beta channel.
// It holds itself (holdme) until it has fired, so a starter may drop it at once.
#include <cstdint>
#include <memory>

#include "platform/loop/Loop.h"

class VersionCheckTimer : public fw::Timer {
public:
  bool beta { false };
  std::shared_ptr<VersionCheckTimer> holdme;
  bool manual { false };

  // A timer that fires once after delayMs and holds itself until then.
  static std::shared_ptr<VersionCheckTimer> Schedule(int64_t delayMs, bool manual, bool beta = false);

  void Event_Action() override;
};
