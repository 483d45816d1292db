#pragma once
// A session's connection life: the offline mark, the tear-down mark, the keep-alive, the
// automatic reconnect and the watchdogs of a connection, and the delayed calls still due.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/PerfLog.h"
#include "platform/loop/Loop.h"
#include "room/session/IdlePingTimer.h"

// The stamps of the performance probes are those of PerfLog::RoomProbe.
struct TheRoomStateConnection : PerfLog::RoomProbe {
  // Offline: from construction until the socket connects, and again from disconnect.
  bool error { true };
  // Set by Destroy; from then on errors, reconnects and delayed checks do nothing.
  bool mDestroyed { false };

  std::shared_ptr<IdlePingTimer> IdlePinger;

  // Automatic reconnect: a series runs, its one-shot timer (made on first use), tries made.
  bool mARActive { false };
  std::unique_ptr<fw::Timer> mARTimer;
  int64_t mARTries { 0 };

  // A log-on that never completes ends the connection as a time-out. A logged-on server
  // may stay silent as long as it likes (it need not answer our pings); the socket's
  // keep-alive finds a dead one.
  std::unique_ptr<fw::Timer> mLogonDeadline;
  // Off; the next connection arms it afresh.
  void StopWatchdogs() {
    if (mLogonDeadline) mLogonDeadline->SetRunMode(fw::Timer::Mode::Off);
  }

  // An operator password sent from the dialog or "~op": the server grants rights with a
  // status message, and a refusal may bring nothing at all; the user is told when no grant
  // has come in time.
  std::unique_ptr<fw::Timer> mOperatorAnswerWatch;

  // Delayed calls of this session that have not run yet; Destroy cancels them.
  std::vector<fw::CallLaterHandle> mPendingCalls;

  // A room's script moved the tab (NETGOTO): every connect to the address it named is held to
  // the rule of the chat server it was asked from (that address, empty for none), whatever the
  // name resolves to by then, until the tab is connected to another address. moveTarget is
  // that address as host:port, empty until the move's first connect names it.
  std::string moveRuleServer, moveTarget;

  // The day of the year the chat log file is open for; -1 from every connect.
  int64_t logstreamDayLogStarted { 0 };
};
