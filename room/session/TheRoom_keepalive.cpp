// Keeping the link alive, and noticing when it is not: the idle ping restarts on every
// message we send; a log-on that never completes ends the connection as a time-out.
#include "room/TheRoom.h"

void TheRoom::Event_DataSent() {
  if (IdlePinger) IdlePinger->Reset();
}

void TheRoom::armLogonDeadline() {
  if (!mLogonDeadline) {
    mLogonDeadline = std::make_unique<fw::Timer>();
    mLogonDeadline->Action = [this](fw::Timer&) { watchdogExpired(); };
  }
  mLogonDeadline->SetPeriod(settings().logonDeadlineMs);
  mLogonDeadline->SetRunMode(fw::Timer::Mode::Single);
}

// No deadline while the user is asked for the credentials; the answer restarts it.
void TheRoom::pauseLogonDeadline() {
  if (mLogonDeadline) mLogonDeadline->SetRunMode(fw::Timer::Mode::Off);
}

void TheRoom::stopWatchdogs() { StopWatchdogs(); }

void TheRoom::watchdogExpired() {
  stopWatchdogs();
  if (mDestroyed || error) return;
  debugLog(3, "log-on not completed in time", 0x00FF00);
  Event_SocketError(-1);
}
