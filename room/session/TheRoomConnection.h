#pragma once
// A session as Globals::newconnection drives it: the one way a session connects, whether
// the main window, the session's own StartConnection or its automatic reconnect asks. The
// main window hands its visible tab's session over in this view as well.
#include <memory>
#include <string>

#include "core/Globals.h"
#include "room/TheRoom.h"

class TheRoomConnection : public Globals::ConnectionTarget {
public:
  explicit TheRoomConnection(TheRoom& room) : mRoom(room) {}
  // A tab's session, kept alive while the view is held.
  explicit TheRoomConnection(std::shared_ptr<TheRoom> room) : mRoom(*room), mHeld(std::move(room)) {}

  void StopAutoReconnect() override { mRoom.StopAutoReconnect(); }
  bool IsConnected() override { return mRoom.IsConnected(); }
  bool FullyLoggedIn() override { return mRoom.fullyloggedin; }
  void SendByeAndFlush() override;
  void ResetSession(const std::string& nick) override;
  void SetServer(const std::string& host, int64_t port, int64_t roomNumber) override;
  std::string SocketAddress() override { return mRoom.Address(); }
  void LogMessage(const std::string& text) override { mRoom.logLine(text, 0); }
  void LogMessage(const std::string& text, fw::Color colour) override { mRoom.logLine(text, colour.ToInteger()); }
  void ClearRetryRegistration() override { mRoom.retryregistration = false; }
  void ConnectDNS(bool allowRemembered, int64_t port) override;
  bool Closed() override { return mRoom.netDestroyed(); }
  void HoldConnectsTo(const std::string& chatServerAddress) override;
  // The session carries the connect start the entry stamps; the room-ready timing reads it.
  PerfLog::RoomProbe* PerfProbe() override { return &mRoom; }

private:
  TheRoom& mRoom;
  std::shared_ptr<TheRoom> mHeld;
};
