// The automatic reconnect: after a lost logged-on connection, a first try after 10 s, then
// one at the chosen interval, up to the try limit. Each tab runs its own series.
#include "core/Pref.h"
#include "core/Strings.h"
#include "room/session/SessionHooks.h"
#include "room/TheRoom.h"

namespace {

constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00AA00;

}  // namespace

// The stored preference counts only when it is 3 or 10; any other value, zero and negatives
// included, gives 5.
int64_t TheRoom::AutoReconnectTryLimit() {
  const int64_t tries = Pref::autoReconnectTries;
  return tries == 3 || tries == 10 ? tries : 5;
}

bool TheRoom::AutoReconnectPending() { return mARActive && mARTimer && mARTimer->Enabled(); }

void TheRoom::StopAutoReconnect() {
  mARActive = false;
  mARTries = 0;
  if (mARTimer) mARTimer->SetRunMode(fw::Timer::Mode::Off);
}

// Each call books one try and counts it at booking. With a limit of 3 and 2 minutes chosen, the
// calls wait 10 s, 120 s and 120 s; a fourth logs the giving up with 3 and ends the series.
void TheRoom::ScheduleAutoReconnect() {
  if (mDestroyed) return;
  const SessionSettings s = settings();
  const int64_t minutes = Pref::autoReconnectMinutes;
  if (minutes != 1 && minutes != 2 && minutes != 5) {
    StopAutoReconnect();
    return;
  }
  if (Kaddy.empty()) return;
  if (!mARActive) {
    mARActive = true;
    mARTries = 0;
  }
  const int64_t limit = AutoReconnectTryLimit();
  if (mARTries >= limit) {
    logLine(Strings::Fill(Strings::autoreconnect_gaveup(), {std::to_string(mARTries)}), kBlue);
    // This also zeroes the count, so a later call starts a new series at try 1.
    StopAutoReconnect();
    return;
  }
  ++mARTries;
  const int64_t delay = mARTries == 1 ? 10 : minutes * 60;
  const std::string delayText = delay < 60 ? std::to_string(delay) + " s" : std::to_string(delay / 60) + " min";
  logLine(Strings::Fill(Strings::autoreconnect_wait(),
                        {delayText, std::to_string(mARTries), std::to_string(limit), "Ctrl+Shift+R"}),
          kBlue);
  if (!mARTimer) {
    mARTimer = std::make_unique<fw::Timer>();
    mARTimer->Action = [this](fw::Timer&) { AutoReconnectTick(); };
  }
  // The delay is in seconds and the setting scales it to the timer's period; the logged text keeps
  // the unscaled time.
  mARTimer->SetPeriod(delay * s.reconnectSecondMs);
  mARTimer->SetRunMode(fw::Timer::Mode::Single);
}

void TheRoom::AutoReconnectTick() {
  if (mDestroyed || !mARActive) return;
  // A cleared error means a connection was started by other means, so the series ends.
  if (!error) {
    StopAutoReconnect();
    return;
  }
  logLine(Strings::Fill(Strings::autoreconnect_trying(),
                        {std::to_string(mARTries), std::to_string(AutoReconnectTryLimit())}),
          kBlue);
  reconnect();
}

void TheRoom::AutoReconnectNow() {
  // The booked try is taken off first, or it would fire again after this one. Without an active
  // series the tick does nothing.
  if (mARTimer) mARTimer->SetRunMode(fw::Timer::Mode::Off);
  AutoReconnectTick();
}

void TheRoom::AutoReconnectSucceeded() {
  if (!mARActive) return;
  logLine(Strings::autoreconnect_done(), kGreen);
  StopAutoReconnect();
}

void TheRoom::reconnect() {
  if (!error) return;
  // Holding Escape skips the attempt and leaves error set, so a later call can still connect.
  if (SessionHooks::Get<SessionHooks::Tabs>().EscapeHeld()) return;
  const std::string address = Kaddy + ":" + std::to_string(Kport) + "/" + std::to_string(ROOMINFOid);
  StartConnection(address, sessionNick, true);
  error = false;
}
