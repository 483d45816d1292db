// Connection errors and the server's own notice that it ends the connection.
#include <cmath>

#include "core/Globals.h"
#include "core/Strings.h"
#include "platform/loop/Loop.h"
#include "room/session/SessionHooks.h"
#include "room/TheRoom.h"

// Ends a connection that failed or that the server closed, and decides whether another attempt
// follows. Both handlers note whether the log-on was complete before calling disconnect(), then
// weigh that with mARActive to choose between scheduling a reconnect and leaving the tab offline.
// The log-on deadline also ends here, with code -1.
void TheRoom::Event_SocketError(int64_t code) {
  if (mDestroyed) return;
  const bool wasLoggedOn = fullyloggedin;
  const double lastLookup = Globals::LastResolverChildUs;
  const std::string lookupText =
      lastLookup > 0 ? std::to_string(static_cast<int64_t>(std::trunc((fw::Microseconds() - lastLookup) / 1000))) + " ms"
                     : "never";
  const bool connected = IsConnected();
  debugLog(3,
           "keldar socket error code=" + std::to_string(code) + " connected=" + (connected ? "True" : "False") +
               " lastNameLookup=" + lookupText,
           0x00FF00);
  // A code 4 that arrives while the socket is connected leaves the session untouched: no status
  // change, no disconnect.
  if (code == 4 && connected) return;
  const bool closed = code == 4 || code == kLostConnection;

  SessionHooks::Get<SessionHooks::Tabs>().ChangeTabStatus(*this, 3);
  logLine(Globals::errormsg(code), 0x0000FF);
  disconnect();

  if (closed) {
    // A close during the credentials exchange counts as a refusal, and returning here keeps the
    // reconnect below from repeating it.
    if (authInProgress) {
      authInProgress = false;
      SessionHooks::Get<SessionHooks::Dialogs>().CloseAuthenticate();
      logLine(Strings::authrejected(), 0x0000FF);
      return;
    }
    if (!retryregistration) {
      // An unfinished log-on is tried once more at once, marked as a retry.
      retryregistration = true;
      ConnectDNS(false, 0);
    }
  }
  if ((wasLoggedOn || mARActive) && !AutoReconnectPending()) ScheduleAutoReconnect();
}

void TheRoom::ServerDown(int64_t reason, const std::string& serverText) {
  const bool wasLoggedOn = fullyloggedin;
  SessionHooks::Get<SessionHooks::Tabs>().ChangeTabStatus(*this, 3);
  disconnect();
  // For other reasons a reconnect already pending is stopped too, even after a complete log-on.
  const bool worthRetrying = reason == 2 || reason == 5 || reason == 6 || reason == 8;
  if ((wasLoggedOn || mARActive) && worthRetrying) {
    if (!AutoReconnectPending()) ScheduleAutoReconnect();
  } else {
    StopAutoReconnect();
  }
  if (!mARActive)
    SessionHooks::Get<SessionHooks::Dialogs>().MessageBox((servername.empty() ? Kaddy : servername) + ": " +
                                                          LogServerDown(reason, serverText));
}
