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
// - A chat line never opens a window under the socket event that brought it: the room
//   password prompt comes on a delayed call, and its answer goes out only while the
//   session lives. Running OUTCHAT flushes and polls the socket once; it never runs the loop.
// - Painting only marks and arms the room's flush timer; the frame is composed on its
//   tick (or at once by PAINTROOM) and never pumps the loop. Destroy stops and drops the
//   paint timers and detaches every bubble, whose timers then stay off.
// - A session must outlive its own event handlers' calls into it; the main window holds
//   it in a shared_ptr and drops it only after Destroy.
#include "platform/base/Census.h"
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/MemoryBlock.h"
#include "platform/data/DateTime.h"
#include "wire/KeldarSocket.h"
#include "room/dispatch/RoomDescription.h"
#include "room/dispatch/RoomSaveBuilder.h"
#include "room/model/SpotInfoPage.h"
#include "room/session/SessionSettings.h"
#include "room/session/TheRoomStateAuthoring.h"
#include "room/session/TheRoomStateChat.h"
#include "room/session/TheRoomStateConnection.h"
#include "room/session/TheRoomStateEmbeds.h"
#include "room/session/TheRoomStateLogon.h"
#include "room/session/TheRoomStateModeration.h"
#include "room/session/TheRoomStateNavigation.h"
#include "room/session/TheRoomStateOutputs.h"
#include "room/session/TheRoomStatePaint.h"
#include "room/session/TheRoomStatePresence.h"
#include "room/session/TheRoomStateRoom.h"
#include "props/WebPropService.h"
#include "props/decorations/DecorationRoom.h"
#include "room/model/TheRoomModel.h"
#include "room/session/TheRoomStateServer.h"
#include "room/session/TheRoomStateServerOutput.h"
#include "room/session/TheRoomStateTokens.h"
#include "room/media/TheRoomStateMedia.h"
#include "room/input/TheRoomStateInput.h"

namespace fw {
class Graphics;
class JSONItem;
class MenuItem;
class Picture;
}
class MyPicture;
class PictureInfo;

class TheRoom : public KeldarSocket,
                public TheRoomStateConnection,
                public TheRoomStateServer,
                public TheRoomStateLogon,
                public TheRoomStateTokens,
                public TheRoomStatePresence,
                public TheRoomStateModeration,
                public TheRoomStateRoom,
                public TheRoomStateNavigation,
                public TheRoomStateServerOutput,
                public TheRoomStatePaint,
                public TheRoomStateChat,
                public TheRoomStateEmbeds,
                public TheRoomStateAuthoring,
                public TheRoomStateMedia,
                public TheRoomStateInput,
                public TheRoomStateOutputs,
                public TheRoomModel,
                public WebPropRoom,
                public DecorationRoom {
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

  // ---- the web prop service (room/TheRoom_webprops.cpp) ----
  void webAddToRequest(int64_t propId, int64_t delayMs) override;
  void webRegister(const std::vector<int64_t>& waiting) override;
  std::vector<int64_t>& WebQuepids() override { return quepids; }
  std::map<int64_t, int64_t>& WebAlreadyDL() override { return alreadyDL; }
  std::map<int64_t, bool>& WebAlready() override { return already; }
  std::string WebServerHTTP() const override { return serverhttp; }
  std::string WebChatHost() const override { return Kaddy; }
  int64_t WebChatPort() const override { return Kport; }
  int64_t WebRoomID() const override { return ROOMINFOid; }
  void WebRequestPWSprop(int64_t id, int64_t delayMs) override { requestPWSprop(id, delayMs); }
  void WebRemoveWornProp(int64_t id) override;
  void WebChatLine(const std::string& text) override;
  std::string WebUserKey() const override;
  std::string WebChatAddress() const override { return ResolvedAddress(); }
  std::shared_ptr<GETprops>& WebDownloader() override { return GP; }
  std::shared_ptr<POSTprop>& WebUploader() override { return UploadProp; }
  // What the service's sockets and timers hold of the room; cleared by Destroy.
  std::shared_ptr<WebPropLink> mWebLink { std::make_shared<WebPropLink>(WebPropLink { this }) };
  std::unique_ptr<PWSrequestTimer> PWSrt;
  std::shared_ptr<POSTprop> UploadProp;
  void StopWebProps();

  // ---- name-tag decorations (room/TheRoom_decorations.cpp) ----
  std::string DecoServerHTTP() const override { return serverhttp; }
  std::string DecoChatHost() const override { return Kaddy; }
  int64_t DecoChatPort() const override { return Kport; }
  int64_t DecoRoomID() const override { return ROOMINFOid; }
  std::string DecoUserKey() const override { return WebUserKey(); }
  std::string DecoChatAddress() const override { return ResolvedAddress(); }
  void DecoLog(const std::string& text, fw::Color colour) override { logmsg(text, colour); }
  int64_t DecoMouseOverUserId() const override { return mouseoveruserid; }
  bool DecoHasUser(int64_t userId) const override { return getUser(userId) != nullptr; }
  int64_t DecoUserDecoration(int64_t userId) const override;
  void DecoRepaintUser(int64_t userId) override;
  void DecoRepaintNow() override;
  void DecoRepaintAtMostOncePerPeriod() override;
  int64_t DecoLastDecoID() const override { return lastDecoID; }
  void DecoBroadcast() override { broadcastDecoToRoom(); }
  std::string DecoOwnName() const override;
  // The one way the user puts a decoration on (0 takes it off): the preference, the room's
  // last id, the own user, the others told, a look-up when the store lacks it, a repaint.
  void DecoWear(int64_t id) override;
  // The same for a script's SETDECO, which a loop may repeat: the room is painted by
  // PAINTROOMAtMostOncePerPeriod.
  void DecoWearFromScript(int64_t id);
  std::shared_ptr<DecorationGetter>& DecoGetter() override { return DG; }
  // What the decoration store's fetcher, getter and uploader hold of the room; cleared by Destroy.
  std::shared_ptr<DecorationLink> mDecoLink { std::make_shared<DecorationLink>(DecorationLink { this }) };
  std::shared_ptr<DecorationGetter> DG;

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
  // The end of one read: its bubbles are laid out, the logs take its lines at once, and a
  // whole-room repaint its messages asked for is painted.
  void Event_MessagesHandled() override;
  // The pointer's pass over the shown room (its cursor, door hint and the roll-over of the
  // user under it) without a move; an end of room with no entry under way asks for it once
  // the read is done (mPointerPassAfterRead), however many the read held.
  void PassPointerOverRoom();
  bool mPointerPassAfterRead { false };
  // An entry's background is read at its end of room; one more in the same read (a server
  // may send entries back to back) waits for the read's end, where the background of the room
  // the read ends in is read once (mBackgroundAfterRead). A new entry begun drops that wait.
  void RequestEntryBackground();
  bool mBackgroundReadThisRead { false }, mBackgroundAfterRead { false };
  void FlushChatBatch();

  // Restarts the log-on deadline, which waits while the user types the credentials.
  void sendAutr(const std::string& answer) override;
  // Enciphers the password, keeps that form in `password` (the one the user-status answer
  // offers to remember) and sends it as the operator request.
  void RequestOperator(const std::string& plainPassword);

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
  // Re-reads the spot names and the room's name, artist and background name that are not
  // valid UTF-8 as Windows Latin-1, then sends the room description; the count converted.
  int64_t aRoomConvertEncoding();
  int64_t PaintBytesUsed();
  RoomDescription describeRoom();
  RoomSaveBuilder::Room roomSave();
  // Room talk the user sends is noted, so that its echo from the server, coming right
  // after a group whisper, is shown and not taken for the whisper's refusal.
  void sendTalk(int64_t reference, const std::string& text) override;
  void sendXtlk(const std::string& text, int64_t reference) override;
  bool TakeOwnTalkEcho();
  std::vector<double> mOwnTalkSentUs;

  // ---- what scripts send, held to a budget over time (TheRoom_server_output.cpp) ----
  // A script of this tab is running a command now (not one waiting at a box).
  bool ScriptSending();
  bool Event_Sending(const std::string& message, bool afterLogon) override;
  // The held values the budget allows now go out; the timer is armed for the rest.
  void SendHeldStates();
  // Held values dropped and the timer stopped (a new connection, a disconnect, the end).
  void ForgetHeldStates();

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
  // The user ids of a server user list message, in its order.
  static std::vector<int64_t> UserListIds(const fw::MemoryBlock& message);
  // Whether a moderation entry for the user id is kept past its bound: the user's own, one in
  // the room, on the server's user list (of which listed holds the ids) or in the online set.
  bool ModerationKept(int64_t userId, const std::set<int64_t>& listed);
  std::function<bool(int64_t)> ModerationKeeper(int64_t incoming);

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
  // Runs `ask` (its prompts) unless the turn's prompt is open: the request then waits, noted
  // with `waitLine` once a burst. Once it closes, `again` runs a turn later if `pending`.
  void PromptInTurn(PromptTurn& turn, const std::string& waitLine, const std::function<void()>& ask,
                    const std::function<bool()>& pending, void (TheRoom::*again)());

  bool SignOnAnyRoomHere();
  void SignOnSoundWait(int64_t userId);
  void SignOnSoundArrived(int64_t userId);
  void SignOnSoundDue();

  // The log-on completed: the own user entered its first room on this connection.
  void LogonCompleted();
  // A credentials request from the server.
  void AnswerCredentialsRequest();
  // The user closed this connection's log-on dialog without an answer: the server's further
  // requests on it open no dialog until the next connection.
  void LogonDeclined() { authDeclined = true; }
  // The server's 'down' notice with its reason code.
  // serverText: what the server said with the reason, for the reasons that carry one.
  void ServerDown(int64_t reason, const std::string& serverText = "");

  SessionSettings settings() const;
  // One status line in the room's chat log: logmsg with a 0xRRGGBB colour.
  void logLine(const std::string& text, uint32_t colour);

  // ---- room chat (room/chat/): what every chat line and system line of the tab goes
  //      through; the windows and services above are reached through ChatHooks ----
  // The one entry of a chat line: archive, classic and HTML log, translation, the INCHAT
  // or SERVERMSG event, the tab badge, sounds, and last the bubble. A local line is the
  // program's own text: not decoded, no SERVERMSG, never the password hint.
  virtual void CHAT(const std::shared_ptr<UserInfo>& user, const std::string& text, bool isWhisper, bool isLocal);
  bool ServerLineWorthTranslating(const std::string& line);
  // The bubble of a chat line after its style prefixes; kind 0 talk, 1 whisper, 2 server or
  // local, 3 private without a user.
  void chatBubble(std::string text, const std::shared_ptr<UserInfo>& user, bool isWhisper, int64_t kind);
  // The room password hint: the prompt opens after the line's event, the answer is sent.
  void AskRoomPassword();
  void ShowRoomPasswordBox();
  // The room's script events: the event's data in chatstr, tempInt and iswhisper, the
  // cached room script and the spots first, then the user's own script when allowed.
  void runscriptINCHAT(std::string& text, int64_t who, bool isWhisper);
  // Runs OUTCHAT and pushes out what the handlers sent, with one flush and one poll.
  void runscriptOUTCHAT(std::string& text);
  void runscriptSIGNON();
  void runscriptSIGNAL(int64_t senderId, bool isPrivate, const std::string& text);
  void runscriptUSERENTER(int64_t userId);
  void runscriptLOCK();
  void runscriptUNLOCK();
  bool cyborgsAREon();
  // The user's own script's handler for the event, when this tab allows it; true when it ran.
  bool runscriptCyborg(const std::string& event);
  // A user signed on to the server: USERSIGNON, then the operator's delayed auto-list.
  void UserSignedOnServer(int64_t userId);
  void FireAutolistDelayed();

  // System lines: archive, crash ring, classic view (dark-view colours), HTML mirror, then
  // the notices other parts left for the next line. Never throws for a failed archive.
  virtual void logmsg(const std::string& text);
  void logmsg(const std::string& text, fw::Color colour) override;
  virtual void logmsg(const std::string& text, fw::Color colour, bool bold);
  virtual void logmsgNoHTMLMirror(const std::string& text, fw::Color colour);
  // A line for the two views only: no archive, no crash ring, no notices.
  void logmsgViewsOnly(const std::string& text, fw::Color colour);
  virtual void LogtoFileClose();
  // A bound of what a room may make the program keep, met in this visit: "Refused in this
  // room: <bound>." in the chat log, once a visit for each bound.
  void RefuseOnce(const std::string& bound);
  // Whether a picture's or a sound's name (kind "picture" or "sound") passes the media
  // folder's bound (MediaFolders::NameRefusal); a refused one is said with RefuseOnce.
  bool RefusedMediaName(const std::string& name, const std::string& kind);
  // A line said in the chat log once a visit for each key (a refusal a room meets).
  void SayOnceAVisit(const std::string& key, const std::string& line, fw::Color colour);
  // One archived line of the day's file for this server and tab slot.
  void LogToFile(const std::string& name, uint8_t colourClass, fw::Color colour, const std::string& text,
                 bool whisper);
  std::string LogFileName(int64_t slot, const fw::DateTime& date);
  std::string LogSafeMediaName();
  bool LogSlotTaken(int64_t slot, const std::string& safeName);
  void EnsureLogSlot();

  // Whisper targets: five in multi-whisper mode, else one.
  virtual void AddWhisperUser(int64_t userId, const std::string& name);
  virtual void CancelWhisper();
  virtual bool HasWhisperTargets();
  bool IsWhisperTarget(int64_t userId) override;
  virtual void RemoveWhisperUser(int64_t userId);
  void setWhisperStatus() override;
  virtual void UpdateWhisperText();

  // Avatar macros: F1-F12 and Alt with a digit, Shift and Ctrl adding 12 and 24.
  virtual bool MacroKeys(int64_t keyCode, bool testOnly);
  virtual int64_t MacroDigitSlot();
  virtual void MacroSet(int64_t slot);

  // Private-message rejection, as the server reports it.
  virtual bool RejectsPrivately(int64_t userId);
  virtual std::string UserBadgesFor(int64_t userId);
  virtual std::string PunishGagsFor(int64_t userId);
  virtual bool IsListGagged();
  void SetRejPriv(int64_t userId, bool rejecting, int64_t secondsLeft);
  std::shared_ptr<fw::MenuItem> RejPrivMenu(int64_t userId);
  void RejPrivSend(int64_t userId, const std::string& argument);
  // The report form of the server's "rejpriv" body; a "people" of the wrong kind raises
  // after the lines already written.
  void RejPrivSayLog(const fw::JSONItem& report);
  std::string RejPrivName(const std::string& hexName);
  // Gags, jail and the script gag.
  void SetPunishGags(int64_t userId, const std::string& gags);
  void SetJailed(bool jailed);
  void SetZirnGag(bool gagged);

  // ---- room painting (room/paint/): changes mark rectangles, one flush timer a room
  //      paints the whole room at most once a period; PAINTROOM composes through
  //      PAINTROOMmac into bufferDbl, which the room view shows ----
  void paintrect(int64_t left, int64_t top, int64_t width, int64_t height, bool flush) override;
  void StartPaintFlushTimer() override;
  void StartSlidePaintTimer() override;
  // What is marked, painted at once; while a whole-room mark waits for the rule of
  // PAINTROOMAtMostOncePerPeriod (to the end of the read or to the flush) it waits on, so a
  // caller repeated by a burst of input cannot paint it a frame each.
  void PAINTnow() override;
  // PAINTnow for a change a script may make at every pass of a loop: at once when the room
  // was last painted a flush period ago or more, else by the flush (what waits is marked).
  void PAINTnowAtMostOncePerPeriod();
  void PAINTROOM() override;
  // The whole room marked, then painted as PAINTnowAtMostOncePerPeriod paints: what a
  // message, a script or another user may ask for once per input takes this, so a burst of
  // them in one read or one run costs a frame a period, not a frame each.
  void PAINTROOMAtMostOncePerPeriod() override;
  bool mWholePaintAfterRead { false };  // asked for by a message of the read under way
  bool mWholePaintWaiting { false };    // marked by that rule, not painted yet
  void ClearPaintRects() override;
  virtual void RepaintWhole();
  // Paints, then has the room canvas draw at once; runs no other event.
  virtual void forceRoomRepaintNow();
  bool CheckInsideRects(int64_t left, int64_t top, int64_t width, int64_t height);
  int64_t ComputePaintFlushPeriod() const;
  void PaintFlushTick();
  void SlidePaintFlush();
  // The room's own frame for what is marked: the flush and slide timers paint it whatever waits.
  void PaintMarksNow();
  // Buffers and scales.
  virtual bool GraphicsToggleWanted() const;
  virtual double SharpScaleWanted() const { return 1.0; }
  virtual bool ComposeForPaint() const { return false; }
  virtual double effRenderScale() const { return 1.0; }
  virtual int64_t roomDisplayWidth() const;
  virtual int64_t roomDisplayHeight() const;
  virtual double winDpiScale() const { return 1.0; }
  // ---- the spots' web embeds (room/embeds)
  virtual bool hasWebEmbed() const;
  virtual void ReassertEmbedZOrder() {}
  // ---- spot pins (room/paint/TheRoom_paint_pins.cpp): spots pinned below (pinLayer < 0)
  //      or above (> 0) the others keep that place in the drawing order
  void ApplyDoorPins();             // the stable regrouping; sets mHasPinnedDoors
  bool DoorPinsOutOfOrder() const;  // the spot list is not bottom, unpinned, top
  bool isAuthoring() const;         // shown in the main window with authoring mode on
  virtual void zoomWebEmbeds() { MoveEmbedsNow(); }
  void MoveEmbedsNow();
  void EmbedsMoveFallback();
  // Composition over the embeds: a native web view hides the room canvas under it, so
  // what stands in front of an embed is drawn again on its slot's overlay canvas, and what
  // lies behind it into the room picture under a see-through page.
  // The embed's layer: its override when set, else its drawing layer, within 0..3.
  static int64_t EmbedLayer(const DoorInfo& d);
  bool DoorInFrontOfEmbed(const DoorInfo* d, int64_t doorIndex, int64_t embedIndex) const;
  // Spot pictures and plain labels of the layers fromLayer..toLayer on one side of the embed.
  void DrawDoorLayerInto(fw::Graphics& g, int64_t fromLayer, int64_t toLayer, int64_t embedIndex, bool inFront);
  // Whether (x, y, width, height) overlaps the edges' box (right and bottom exclusive).
  static bool RectHit(int64_t x, int64_t y, int64_t width, int64_t height, int64_t left, int64_t top, int64_t right,
                      int64_t bottom);
  // Whether room content may lie over the embed, so its overlay must be drawn.
  bool CompEmbedHasContent(const DoorInfo* embed);
  // The last step of a room paint: each live embed's overlay, at most every 80 ms.
  void RenderCompositionOverlay();
  void RenderOneCompositionEmbed(const std::shared_ptr<DoorInfo>& d, int64_t handle, int64_t spotIndex);
  void ReleaseClosedEmbedPictures();
  void KeepSlotDrawing(const DoorInfo& d, int64_t slot, const std::shared_ptr<fw::Picture>& drawing);
  static void EmbedPixelRect(const DoorInfo& d, int64_t maxWidth, int64_t maxHeight, int64_t& left, int64_t& top,
                             int64_t& right, int64_t& bottom, double scale);
  // The overlay canvas of the slot paints the room content drawn for it; false when none.
  bool PaintCompositionOverlay(fw::Graphics& g, int64_t slot);
  // The room picture under the spot's embed: background frame and what lies behind the
  // embed. The room's own buffer, good until the next call; nil when none can be made.
  std::shared_ptr<fw::Picture> RoomUnderEmbedPicture(const DoorInfo* spot);
  void DrawBelowEmbedLayers(MyGraphics& g, int64_t layer, int64_t embedIndex);
  // After a paint: see-through pages are due a new room picture, sent when the throttle allows.
  void RefreshSeeThroughEmbeds();
  // The tick of the last geometry diagnostic of the overlays, shared by all rooms.
  static int64_t& LastOverlayDiagTicks();
  virtual void resetBufferGraphics();
  virtual void ReleaseOffScreenPictures() {}
  bool DrawPropSharp() const { return false; }
  // Puts a background picture in place (its size becomes the room's) and rebuilds.
  void SetBackground(std::shared_ptr<fw::Picture> picture);
  // Bubbles: style bits 1 persistent, 2 thought, 4 shout, 8 placed at (x, y); kind 0
  // talk, 1 whisper, 2 server or local, 3 private without a user.
  virtual void BUBBLEcreate(bool isPrivate, const std::string& text, const std::shared_ptr<UserInfo>& user,
                            int64_t x, int64_t y, int64_t style, int64_t kind);
  void BUBBLEpopUserBubbles(UserInfo& who) override;
  // The room keeps this many bubbles, shown or waiting to be.
  static constexpr size_t kMaxBubbles = 201;
  // A bubble of a read under way, laid out when the read is done: of a flood only the
  // newest kMaxBubbles are ever measured. The origin is the speaker's place when it spoke.
  struct PendingBubble {
    bool isPrivate;
    std::string said, text;
    std::shared_ptr<UserInfo> user;
    int64_t x0, y0, style, kind;
  };
  std::deque<PendingBubble> mPendingBubbles;
  void LayOutBubble(const PendingBubble& p);
  void BubbleAdmissionPass();
  void StartBubbleAnimator();
  void BubbleAnimatorTick();
  void SetHideBubbles(bool hide);
  // Every bubble leaves the room with its timer stopped (clear, disconnect, tear-down).
  void DetachBubbles();
  // Timers off and dropped, bubbles detached, no download bar: the room stops painting.
  void StopPainting();

  // The status band over the bottom of the visible room: its text ("" for no band) and
  // its rectangle and font size in room pixels.
  virtual std::string StatusBandRect(double& left, double& top, double& width, double& height, double& fontSize);
  // The text cut with an ellipsis to maxWidth, measured on the surface; the last fit is kept.
  std::string StatusBandFit(fw::Graphics& surface, const std::string& text, double maxWidth, double emoticonSize);
  double StatusBandWidth(fw::Graphics& surface, const std::string& text, double emoticonSize);
  virtual void DrawStatusBandNative(fw::Graphics* surface);
  // The background download bar over the bottom 30 pixels; without a surface its strip is
  // marked for the flush.
  virtual void Downloadfileprogress(MyGraphics* surface);

  // ---- room rendering (room/render/): the frame and its passes ----
  virtual void PAINTROOMmac();
  // The frame's first steps (the background, the spots of layer 0 and the back strokes)
  // into the frame buffer, from the picture kept of them while they draw the same; the
  // clock is the running phase start.
  void PaintBackMac(fw::Picture& buffer, const fw::Picture& background, double& clock);
  // The picture kept of those steps: the pixels it holds, and dropping it.
  int64_t BackPicturePixels() const;
  void DropBackPicture();
  void PAINTdoorpicsMac(fw::Graphics& gr, int64_t layer);
  void PAINTdrawsMac(fw::Graphics& gr, bool front);
  void PaintLoosePropsMac(fw::Graphics& gr);
  // How a pass shows the occupants: the room dims those a whisper leaves out and lights the
  // one under the pointer; the layers over and under web embeds show each as it is.
  enum class OccupantLook { kAsInTheRoom, kAsTheyAre };
  void PaintUsersMac(fw::Graphics& gr, OccupantLook look = OccupantLook::kAsInTheRoom);
  // A prop of an occupant as a layer of its avatar, placed from the occupant's position:
  // the record's dimmed copy when dimmed, its brightened copy when hovered.
  void AddPropLayerMac(std::vector<fw::LayeredPicture::Layer>& layers, PropInfo& p, bool dimmed, bool highlighted);
  // The occupants' flattened avatar pictures: the pixels they hold, and dropping them all.
  int64_t AvatarPicturePixels() const;
  void DropAvatarPictures();
  // The name tags with their decorations. The layers over and under web embeds hand the
  // program's surface over gr: there the decorations are painted on it, and tags and
  // decorations show as they are.
  void PaintNameTagsMac(fw::Graphics& gr, MyGraphics* surface = nullptr);
  void PaintDimVeilMac(fw::Graphics& gr);
  void PaintBubblesMac(fw::Graphics& gr);
  // What of the bubbles a pass draws: the room draws every tail and thought dots; the
  // overlay over an embed only the tails of bubbles not fading; the page's picture none,
  // and no private line (a page must not read what was whispered).
  struct BubbleDraw {
    enum Tails { kAllTails, kOpaqueTails, kNoTails } tails { kAllTails };
    bool thoughtDots { true };
    bool privateToo { true };
  };
  void PaintBubblesMac(fw::Graphics& gr, const BubbleDraw& how);
  // A spot's picture record: the first of PICTURES with that id and a picture.
  std::shared_ptr<PictureInfo> DoorPictureRecord(int64_t picId) const;
  std::vector<std::shared_ptr<DoorInfo>> ClipSpotsMac() const;  // the spots that clip others
  // A spot's state picture as the room draws it; an opacity of 0 or more replaces the state's.
  void DrawDoorPictureMac(fw::Graphics& gr, DoorInfo& d, const std::vector<std::shared_ptr<DoorInfo>>& clipSpots,
                          double opacity = -1);
  // The spot's name in the plain rounded label (spots without a font of their own).
  static void DrawDoorLabelMac(fw::Graphics& gr, const DoorInfo& d);
  void PaintDoorOutlinesMac(fw::Graphics& gr);
  // The outline as room-coordinate pairs: straight (not closed) or, with a curve, 12
  // samples a side ending on the first corner.
  std::vector<int64_t> DoorShapePointsMac(const DoorInfo* d) const;
  // Fills of a point list (x0, y0, x1, y1, ...) in the surface's colour: row by row as
  // one-pixel lines at whole rows (leaves the pen at 1), or as non-overlapping rectangles
  // sampled at pixel centres, so a see-through colour covers each pixel once.
  static void FillPolygonMac(fw::Graphics& gr, const std::vector<int64_t>& points);
  static void FillShadeMac(fw::Graphics& gr, const std::vector<int64_t>& points);
  // The layout helper's overlay (grid, spot tags, pins) while its window is open.
  void PaintLayoutOverlayMac(fw::Graphics& gr);
  void PaintLayoutPinsMac(fw::Graphics& gr);
  int64_t LayoutSelectedIndex() const;  // the spot selected for authoring, -1 none
  std::string LayoutDoorLabel(const DoorInfo* d) const;
  // The centre of the corners' bounding box in room coordinates; false without a corner.
  bool LayoutDoorCenter(const DoorInfo* d, int64_t& cx, int64_t& cy) const;


  // ---- room media (room/media/): pictures, videos and sounds found in the media cache
  //      or fetched over HTTP or the chat connection, spot media players, preload ----
  // Starts fetching into target (renamed to its name + ".tmp"); true when a transfer began.
  virtual bool DownloadKeldarFile(fw::FolderItem target, bool background, const std::string& address);
  // Asks the chat connection for the file; visit: the room visit it belongs to and ends
  // with (0 for none).
  virtual void DownloadKeldarAsset(const fw::FolderItem& target, uint64_t visit = 0);
  bool DownloadInProgress(const std::string& name) const;
  // A transfer into that file, on either road and of any tab, has ended, with the file or
  // without it: the tabs that waited for it and still lack it ask for it themselves, each on
  // its own road (on the next loop turn, once the ending road has tried its fallbacks).
  static void MediumEnded(const fw::FolderItem& file);
  // Counts one more fetch of the picture in this room visit; false once it has had four,
  // and for a new name once the visit has fetched kPictureNamesPerVisit names.
  bool MayFetchPicture(const std::string& name);
  static constexpr int64_t kPictureFetchesPerVisit = 4;
  static constexpr size_t kPictureNamesPerVisit = 8192;
  // The pictures and sounds a room visit may have waiting or coming at once, on either road.
  static constexpr size_t kMaxQueuedMedia = 512;
  // The room visit that queued pictures and named picture hosts belong to: never 0, never
  // the same for two visits of any tab.
  uint64_t MediaVisit();
  // The visit's own pictures and sounds, waiting or coming on either road, are dropped with
  // their partial files (but for a transfer another tab's visit waits for, which goes on as
  // that visit's); a new visit begins.
  void EndMediaVisit();
  // Whether visit is this tab's room visit now.
  bool InMediaVisit(uint64_t visit) const { return visit && visit == mMediaVisit; }
  // The owner of the tab's own downloads, its preloads and its server's icon, which go on
  // over room changes: never 0, never a visit's. They end with the tab's connection
  // (EndTabDownloads), the preloads among them settled as failed.
  uint64_t TabDownloads();
  void EndTabDownloads();
  // Whether owner is this tab's room visit now or the tab's own downloads.
  bool OwnsDownloads(uint64_t owner) const {
    return owner && (owner == mMediaVisit || owner == mTabDownloads);
  }
  void DownloadsHault();
  void FileData(const fw::MemoryBlock& message);
  int64_t FindFileQuery(const std::string& name) const;
  void FileNotFound(const std::string& name);
  bool ShouldLogImageMiss(const std::string& key);
  virtual bool RequestPicture(const std::string& filen, bool bg, const std::string& customurl);
  // Media/<serverMedia>/<subfolder>/<filen>, folders made on the way; nil when it cannot be had.
  fw::FolderItem RequestMediaDirectory(const std::string& filen, const std::string& subfolder);
  virtual void ReloadMedia();
  virtual void LoadDoorPic(const fw::FolderItem& file, bool repaint);
  // A picture file decoded for this room as its background or a spot picture, within the
  // room's pixel budget (what its other pictures already hold counted); none when refused.
  std::shared_ptr<MyPicture> LoadRoomPicture(const fw::FolderItem& file, bool background);
  int64_t RoomPixelsInUse(bool withBackground) const;
  bool PicturePixelsFit(int64_t pixels, const fw::Picture* replacing) const override;
  // A large still spot picture or background is decoded on another thread and loaded when
  // it is back: true when that is under way for the file, so the caller leaves it for now.
  bool DecodeOffLoop(const fw::FolderItem& file, bool background = false, bool fromNetwork = false);
  bool DecodingOffLoop(const fw::FolderItem& file, bool background) const;
  // done hears, once the decode under way for the file has been handed on, whether the
  // picture failed (did not decode, or could not be taken).
  void AwaitOffLoopDecode(const fw::FolderItem& file, bool background, std::function<void(bool failed)> done);
  void HandOnDecodedPicture();
  // A picture record of that name was loaded and holds no picture: its file did not decode.
  bool DoorPicFailed(const std::string& name) const;
  static bool IsVideoFile(const fw::FolderItem& file);
  bool AttachVideoSpot(const std::shared_ptr<PictureInfo>& record, const fw::FolderItem& file);
  virtual bool LoadBackgroundPic(std::shared_ptr<MyPicture> picture, bool fromNetwork, const fw::FolderItem& file);
  bool AttachVideoBG(const fw::FolderItem& file);
  virtual void LoadFavIcon(const fw::FolderItem& file);
  void RequestFavIconRefresh();
  // The server announced its HTTP media address: favicon, refresh, default room scripts.
  void MediaAddressArrived(const std::string& address);
  // The server's default script: the general one for an empty id, else that room's own
  // when the server listed it.
  void requestDefaultRoomScript(const std::string& roomid);
  virtual void playsound(const std::string& name, bool loop, bool midi, bool download);
  virtual void PreloadMedia(const std::string& name);
  virtual void PreloadFinished(bool ok);
  fw::FolderItem PreloadCached(const std::string& name, const std::string& folder);
  void ArmPreloadCheck();
  void PreloadCheck();
  // The first GIF or WebP spot player playing the picture a spot's picture record holds
  // (that very picture, whichever frame it shows now); nil when none does.
  std::shared_ptr<MediaPlayer> getGifAnimation(const fw::Picture* picture) const;
  std::shared_ptr<MediaPlayer> getWebPAnimation(const fw::Picture* picture) const;
  bool gifAnimationExists(const std::string& name) const;
  bool webpAnimationExists(const std::string& name) const;
  bool videoSpotPlayerExists(const std::string& name) const;
  // Before every full paint: players no spot shows pause, hidden GIF players are freed
  // after a minute, shown ones come back.
  void SyncDoorAnimations();
  void FreeHiddenDoorAnimations();
  // Players of pictures no spot state uses any more go; finished decoders and readers go.
  int64_t PruneRoomMedia();
  void StopSpotMediaNamed(const std::string& name);
  // Every player of the room stops (room clear, disconnect, tear-down).
  void StopAllRoomMedia();
  // The frame timers of the background and spot GIF, WebP and video players run again, or
  // stop, when the user switches room animations on or off.
  void SetAnimationTimersRunning(bool running);
  // ---- room input (room/input/): the canvas's press and drag in canvas pixels, its
  //      move and release in room pixels; the per-target press handlers, the roll-over
  //      of spots, props and users, the context menus and the face keys. What they need
  //      above the room goes through RoomInputHooks. A pop-up runs a nested loop: after
  //      it the room's objects are found again by id.
  virtual bool bgmousedown(int64_t x, int64_t y);
  virtual void bgmousedrag(int64_t x, int64_t y);
  virtual void BGmousemove(int64_t x, int64_t y);
  virtual void bgmouseup(int64_t x, int64_t y);
  bool MouseDownSelf(int64_t x, int64_t y);
  bool MouseDownUser(int64_t x, int64_t y);
  bool MouseDownProp(int64_t x, int64_t y);
  bool MouseDownLooseProp(int64_t x, int64_t y);
  bool MouseDownPictureDrag(int64_t x, int64_t y);
  bool MouseDownDoor(int64_t x, int64_t y);
  std::shared_ptr<DoorInfo> MouseOverDoor(int64_t x, int64_t y);
  std::shared_ptr<DoorInfo> MouseOverDoorLayer(int64_t x, int64_t y) const;
  std::shared_ptr<PropInfo> MouseOverProp(int64_t x, int64_t y);
  int64_t MouseOverLooseProp(int64_t x, int64_t y, bool boxOnly) const;
  std::shared_ptr<UserInfo> MouseOverUserINDEX(int64_t x, int64_t y) const;
  bool MouseOverUser(int64_t x, int64_t y);
  // The deferred roll-out, due 400 ms after the pointer left a spot for empty floor.
  void RolloutHysteresisTick();
  // The spot tip's watch: takes the tip away once the pointer has left the spot.
  void TipWatchTick();
  // The tip on the room canvas (the authoring spot information, the scripts' tooltips).
  void ShowCanvasTip(const std::string& text);
  void HideCanvasTip();
  void RefreshTipCanvas();
  void PaintCanvasTip(fw::Graphics& g, int64_t width, int64_t height);
  std::vector<std::string> TipLines(fw::Graphics& g, double maxWidth) const;
  virtual void MENUopenuser(int64_t userId, const std::string& userName);
  virtual void MENUopenlooseprop(int64_t clickX, int64_t clickY, int64_t propIndex);
  void MENUopenself();
  bool keydownface(bool checkOnly);
  // The roll-over and tip of the room left behind go without an event.
  void InputRoomCleared();
  void StopInputTimers();

  // ---- spot authoring (room/authoring/): authoring mode and the edit pause, the spot
  //      menu, new spots and their pending steps, layers, rotation and pins, generated
  //      shapes, and the one place an outline is saved. Every change alters the model
  //      first, then saves the whole room; a pop-up or modal window runs a nested loop,
  //      after which the spot is found again by id.
  // The background animation and video hold while the authoring window edits this room.
  void SetEditModePaused(bool paused);
  virtual void ContextualMenuDoorAuthor(const std::shared_ptr<DoorInfo>& spot);
  void CopyDoor(const DoorInfo& spot);
  // The copy buffer's spot added last under a free id and saved; taken back out when the
  // save cannot be built. False when nothing was pasted.
  bool PasteDoor();
  bool CloneDoor(const DoorInfo& spot);
  virtual void AuthorNewSpot();
  virtual void AuthorNewSpotFromPins(const std::vector<int64_t>& points);
  virtual void AuthorNewShapedSpot(const std::vector<int64_t>& points);
  virtual void OpenDoorShapeWindow();
  virtual void DoorShapePopup(const std::shared_ptr<DoorInfo>& spot);
  std::shared_ptr<fw::MenuItem> DoorShapeMenu() const;
  bool DoorShapeChosen(const std::shared_ptr<DoorInfo>& spot, const std::shared_ptr<fw::MenuItem>& item);
  virtual void AuthorDoorLayerMoveBackwards();
  virtual void AuthorDoorLayerMoveBottom();
  virtual void AuthorDoorLayerMoveForwards();
  virtual void AuthorDoorLayerMoveTop();
  virtual void AuthorDoorRotateLeft();
  virtual void AuthorDoorRotateRight();
  // Pins keep spots below (negative) or above (positive) all others, on this client only.
  // (ApplyDoorPins and DoorPinsOutOfOrder are the paint's, room/paint/.)
  virtual void SetSpotPin(const std::shared_ptr<DoorInfo>& spot, int64_t pin);
  // The one place a spot's corners (flat pairs from the new location) and location
  // commit: saved to the server at once, or put back as they were (false) when the save
  // cannot be built or a value does not fit the room description's 16 bits.
  bool SaveDoorShape(DoorInfo& spot, const std::vector<int64_t>& corners, int64_t x, int64_t y);
  bool ReshapeDoor(const std::shared_ptr<DoorInfo>& spot, const std::string& kind, int64_t count, int64_t turn);
  // After the spots of a description were read: the answer to a new-spot request.
  void NewSpotArrived();
  void ApplyPendingCenter();
  void ApplyPendingShape();
  // The layout helper's repaint requests and pin edits.
  virtual void LayoutPinDirty(int64_t x, int64_t y);
  virtual void LayoutRepaintAll();
  virtual bool LayoutRestoreDoor(int64_t spotId, const std::vector<int64_t>& corners, int64_t x, int64_t y);
  virtual bool LayoutSetCorners(const std::shared_ptr<DoorInfo>& spot, const std::vector<int64_t>& pins);
  // The authoring window's spot page for the spot at index (script or pictures page), or
  // its close when it is open for a spot.
  void opendoorinfo(int64_t index, bool script, bool pictures);
  SpotInfoPage SpotInfoFor(int64_t index, bool script, bool pictures) const;

  // Worn props as " id id ..." and back (at most 10 ids).
  std::string ID2String(const std::shared_ptr<UserInfo>& user);
  static std::vector<int64_t> IDstring2DATA(const std::string& text);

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
