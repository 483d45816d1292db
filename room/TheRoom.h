#pragma once
// The session of one connection tab: at once the connection to one chat server and that
// server's current room. The layers are fw::TCPSocket -> (TCPDNSSocket) -> KeldarSocket ->
// TheRoom; this class adds the session's life on top of the socket (connect and log-on,
// keep-alive, operator log-in, disconnect and tear-down, automatic reconnect, errors,
// server tokens and requests, presence) and the state of every concern of the tab.
//
// State lives in one struct per concern (TheRoomState*.h), operations in one .cpp file per
// concern (TheRoom_*.cpp); later concerns add theirs beside them. What the session needs
// of the window, the room model, dialogs and sounds goes through SessionHooks, so a
// session works without a main window.
//
// Edges:
// - Disconnect and Destroy never run the event loop: 'bye ' is written and pushed out with
//   one poll of the socket, so no other event runs while the session is half cleared.
// - After Destroy no timer of the session fires and no delayed call of it runs; a late
//   socket error does nothing.
// - A session must outlive its own event handlers' calls into it; the main window holds
//   it in a shared_ptr and drops it only after Destroy.
#include "platform/base/Census.h"
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/MemoryBlock.h"
#include "wire/KeldarSocket.h"
#include "room/dispatch/RoomDescription.h"
#include "room/dispatch/RoomSaveBuilder.h"
#include "room/session/SessionSettings.h"
#include "room/session/TheRoomStateAuthoring.h"
#include "room/session/TheRoomStateChat.h"
#include "room/session/TheRoomStateConnection.h"
#include "room/session/TheRoomStateEmbeds.h"
#include "room/session/TheRoomStateLogon.h"
#include "room/session/TheRoomStateModeration.h"
#include "room/session/TheRoomStateNavigation.h"
#include "room/session/TheRoomStatePaint.h"
#include "room/session/TheRoomStatePresence.h"
#include "room/session/TheRoomStateRoom.h"
#include "room/model/TheRoomModel.h"
#include "room/session/TheRoomStateServer.h"
#include "room/session/TheRoomStateTokens.h"

class TheRoom : public KeldarSocket,
                public TheRoomStateConnection,
                public TheRoomStateServer,
                public TheRoomStateLogon,
                public TheRoomStateTokens,
                public TheRoomStatePresence,
                public TheRoomStateModeration,
                public TheRoomStateRoom,
                public TheRoomStateNavigation,
                public TheRoomStatePaint,
                public TheRoomStateChat,
                public TheRoomStateEmbeds,
                public TheRoomStateAuthoring,
                public TheRoomModel {
public:
  TheRoom();
  ~TheRoom() override;

  // ---- the room model's connection: the own id, byte order and encoding, the
  //      connection's state, and the message builders ----
  int64_t netOwnUserId() const override { return currentUserId; }
  bool netLittleEndian() const override { return servertype; }
  std::string netTextEncoding() const override { return serverTextEncoding; }
  bool netFullyLoggedIn() const override { return fullyloggedin; }
  bool netConnected() const override { return IsConnected(); }
  bool netDestroyed() const override { return mDestroyed; }
  void netSendUserLocation(int64_t x, int64_t y) override { sendUserLocation(x, y); }
  void netSendPropDress(const std::vector<int64_t>& ids) override { sendPropDress(ids); }
  void netSendPropDrop(int64_t x, int64_t y, int64_t id, uint32_t crc) override { sendPropDrop(x, y, id, crc); }
  void netSendPropRequest(int64_t id) override { sendPropRequest(id); }
  void netSendBlow(int64_t flags, bool all, int64_t reference, const std::string& targets, int64_t subTag,
                   const std::string& text) override {
    sendBlow(flags, all, reference, targets, subTag, text);
  }
  void netSendRoomNav(int64_t roomId) override { sendRoomNav(roomId); }
  void netSendLockRoom(int64_t roomId, int64_t spotId) override { sendLockRoom(roomId, spotId); }
  void netSendUnlockroom(int64_t roomId, int64_t spotId) override { sendUnlockroom(roomId, spotId); }
  void netSendSpotDelete(int64_t spotId) override { sendSpotDelete(spotId); }
  void netSendRoomListRequest() override { sendRoomListRequest(); }
  void netSendTalk(int64_t reference, const std::string& text) override { sendTalk(reference, text); }
  void netNavStart() override { PerfLog::NavStart(this); }

  // ---- what the performance probes read ----
  std::string PerfHost() const override { return Kaddy; }
  std::string PerfRoomName() const override { return ROOMINFOname; }
  int64_t PerfUserCount() const override { return int64_t(user.size()); }
  int64_t PerfSpotCount() const override { return int64_t(door.size()); }
  bool PerfBackgroundPending() const override { return !ROOMINFObgname.empty(); }

  // ---- socket events ----
  void Event_ServerConnected() override;  // the connect handling of the session
  void Event_DataSent() override;         // restarts the keep-alive countdown
  void Event_SocketError(int64_t code) override;  // the connection-error path
  // The chat server is always looked up afresh.
  bool IsChatServerSocket() const override { return true; }
  void Event_PacketReceived(int64_t type, fw::MemoryBlock data) override;

  // Restarts the log-on deadline, which waits while the user types the credentials.
  void sendAutr(const std::string& answer) override;

  // Handles one incoming message to its end, catching and logging its own failures.
  virtual void PacketReceivedImpl(int64_t type, fw::MemoryBlock data);

  // ---- message dispatch (TheRoom_dispatch_*.cpp) ----
  // Every incoming message through the dispatcher (TheRoomDispatch), with this session as
  // its connection side; failures are logged there and never leave it.
  void DispatchPacket(int64_t type, const fw::MemoryBlock& data);
  // Empties the room before a description is read: everything on entry (all), only the
  // spot list on a reload, whose caller keeps the spot objects.
  void clearroomForDispatch(bool all);
  // Puts a description in place; on a reload the kept spots and pictures by id are reused
  // and whatever is reused leaves the maps.
  void roomdataForDispatch(const RoomDescription& room, bool entering,
                           std::map<int64_t, std::shared_ptr<DoorInfo>>* keptSpots,
                           std::map<int64_t, std::shared_ptr<PictureInfo>>* keptPictures);
  // A saved room read back in place.
  void roomsetForDispatch(const RoomDescription& room);
  // The room password's bytes as they travel, so a save sends back exactly what it read.
  std::string ROOMINFOpasswordBytes;
  // The room save: the whole 'sRom' message, or "" when it is refused.
  std::string roomdataSEND(bool measureOnly, bool withPaint);
  void roomdataDeleteTemp();
  int64_t PaintBytesUsed();
  RoomDescription describeRoom();
  RoomSaveBuilder::Room roomSave();
  // Room talk the user sends is noted, so that its echo from the server, coming right
  // after a group whisper, is shown and not taken for the whisper's refusal.
  void sendTalk(int64_t reference, const std::string& text) override;
  void sendXtlk(const std::string& text, int64_t reference) override;
  bool TakeOwnTalkEcho();
  std::vector<double> mOwnTalkSentUs;

  // ---- props the server may fetch from the bag (TheRoom_bag.cpp) ----
  // Only props this session has shown (worn or put down in a room) are served when the
  // server asks; the rest of the bag stays private, and a refusal is logged.
  void sendPropDress(const std::vector<int64_t>& propIds) override;
  void sendPropDrop(int64_t x, int64_t y, int64_t propId, uint32_t checksum) override;
  void sendBagProp(int64_t propId, uint32_t checksum) override;
  std::set<int64_t> mShownPropIds;  // emptied by every new connection

  // ---- connection life ----
  // Connects this session to "host:port/room" (port and room optional), reusing it and its
  // tab; an empty nick takes the stored user name.
  virtual void StartConnection(const std::string& address, const std::string& nick, bool announce);
  // Ends the connection and leaves the session offline in its tab.
  virtual void disconnect();
  void Disconnect() { disconnect(); }
  // The final tear-down of a closing tab.
  virtual void Destroy();

  virtual bool AutoReconnectPending();
  virtual void AutoReconnectNow();
  virtual void StopAutoReconnect();
  virtual void reconnect();

  virtual bool isOperator();
  virtual std::string KeldarTokenFor(const std::string& url);

  virtual bool IsUserOnlineGlobally(int64_t userId);
  virtual void MarkUserOnline(int64_t userId);
  virtual void MarkUserOffline(int64_t userId);
  virtual void PopulateOnlineFromUserList(const std::optional<fw::MemoryBlock>& message);

  // ---- the session's own steps, called by its operations and by the dispatcher ----
  void RunAutoOperatorOnce(bool decideNow);
  void AutoResolveSelfNickConflict();
  bool IsMyOwnActiveConnection(int64_t userId);

  void ScheduleAutoReconnect();
  void AutoReconnectTick();
  void AutoReconnectSucceeded();
  int64_t AutoReconnectTryLimit();

  static bool IsTokenPrefix(const std::string& prefix);
  // A "ptoken" body: "t" the token, "u" the prefixes separated by single spaces.
  void SetKeldarToken(const std::string& t, const std::string& u);
  std::string AttestReply(int64_t nonce);
  // A "propauth" body: the prop ids, the minutes offered (30 when missing), "open".
  void AskPropAuth(const std::vector<int64_t>& ids, int64_t mins, bool open);
  // A "nickpw" body.
  void AskNickPassword(const std::string& mode, const std::string& salt, const std::string& nick);
  void ShowNickPasswordBox();

  bool SignOnAnyRoomHere();
  void SignOnSoundWait(int64_t userId);
  void SignOnSoundArrived(int64_t userId);
  void SignOnSoundDue();

  // The log-on completed: the own user entered its first room on this connection.
  void LogonCompleted();
  // A credentials request from the server.
  void AnswerCredentialsRequest();
  // The server's 'down' notice with its reason code.
  // serverText: what the server said with the reason, for the reasons that carry one.
  void ServerDown(int64_t reason, const std::string& serverText = "");

  SessionSettings settings() const;
  // One status line in the room's chat log.
  void logLine(const std::string& text, uint32_t colour);

protected:
  // Runs fn on the loop after ms unless the session is destroyed first.
  void later(int64_t ms, std::function<void()> fn);

private:
  void resetForConnection();
  void armLogonDeadline();
  void pauseLogonDeadline();
  void stopWatchdogs();
  void watchdogExpired();
  void sayGoodbye();

  std::shared_ptr<bool> mLife { std::make_shared<bool>(true) };
  fw::CensusMark mCensus { "TheRoom" };
};
