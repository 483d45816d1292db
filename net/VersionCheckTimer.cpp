/*
 * Starts an update check after a delay, without making the caller wait. Schedule sets up a
 * single-shot timer that owns itself, and Event_Action passes the manual flag on to
 * VersionCheck::Start before it ends that ownership.
 */
#include "net/VersionCheckTimer.h"

#include "core/Globals.h"
#include "core/Strings.h"
#include "net/TransferHooks.h"
#include "net/VersionCheck.h"

std::shared_ptr<VersionCheckTimer> VersionCheckTimer::Schedule(int64_t delayMs, bool manual, bool beta) {
  auto timer = std::make_shared<VersionCheckTimer>();
  // This cycle keeps the timer alive until Event_Action resets holdme.
  timer->holdme = timer;
  timer->manual = manual;
  timer->beta = beta;
  timer->SetPeriod(delayMs);
  timer->SetRunMode(fw::Timer::Mode::Single);
  return timer;
}

void VersionCheckTimer::Event_Action() {
  auto keep = holdme;  // this object may go with holdme; it must see the action through
  // A beta check starts without the chat line that announces a stable one.
  if (beta) {
    VersionCheck::Start(true, manual);
  } else {
    Globals::StallMark("VersionCheckTimer.Action in");
    TransferHooks::RoomLogMsg(Strings::checkingnewversion(), fw::Color::FromInteger(VersionCheck::kLineColour));
    VersionCheck::Start(false, manual);
    Globals::StallMark("VersionCheckTimer.Action out");
  }
  holdme.reset();
}
