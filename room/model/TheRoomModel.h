#pragma once
// The room model of one connection: the occupants of the current room with their faces,
// props, name tags, positions and animation; the spots with their states and pictures;
// the loose props and the paint strokes; movement, navigation and the small per-room
// bookkeeping around them. TheRoom derives from it beside KeldarSocket.
//
// The model draws nothing. A change marks its areas through paintrect (the room's own),
// raises script events through the script hooks (tempInt holds the event's subject first,
// and the handlers run to their end inside the call), and sends its messages through the
// net* virtuals below, which TheRoom points at the connection's builders. Until then they
// send nothing, and the connection virtuals answer as for a connection not yet made.
//
// Counts from the server are bounded by the bytes present and by the caps below, so a
// hostile message can neither read past its end nor grow a list without limit.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/loop/Loop.h"
#include "platform/base/MemoryBlock.h"
#include "platform/draw/Picture.h"
#include "room/model/DoorInfo.h"
#include "room/model/DrawInfo.h"
#include "room/model/PictureInfo.h"
#include "room/model/RoomModelHooks.h"
#include "room/model/StrokeList.h"
#include "room/model/UserInfo.h"
#include "props/GETprops.h"
#include "props/PropRooms.h"

class KeldarController;

// As a PropRoom the room shows the prop cache its props and takes its repaint marks.
class TheRoomModel : public PropRoom {
public:
  static constexpr int64_t kUserRecordSize = 124;
  static constexpr int64_t kMaxRoomUsers = 4096;     // occupants of one room
  static constexpr int64_t kMaxRecordProps = 9;      // prop entries in a user record
  static constexpr int64_t kMaxWornProps = 256;      // props of one 'usrP' or 'usrD'
  static constexpr int64_t kMaxNameBytes = 31;       // name bytes in a user record
  static constexpr int64_t kMaxLooseProps = 4096;    // loose props of a room
  static constexpr int64_t kMaxStrokes = 8192;       // paint strokes of a room
  static constexpr int64_t kMaxStrokeBytes = int64_t(16) << 20;  // what a room's strokes may hold

  TheRoomModel();
  virtual ~TheRoomModel();
  TheRoomModel(const TheRoomModel&) = delete;
  TheRoomModel& operator=(const TheRoomModel&) = delete;

  // Whether a picture of so many pixels, kept for the room in place of `replacing` (or
  // beside the others), fits in the room's picture budget. The room with media (TheRoom)
  // keeps the budget; a bare model has none.
  virtual bool PicturePixelsFit(int64_t pixels, const fw::Picture* replacing) const {
    (void)pixels, (void)replacing;
    return true;
  }

  // ---- what the prop cache reads of the room (TheRoomModel_propcache.cpp)
  const std::vector<int64_t>& PropOwnIDs() const override { return OwnPropIDs; }
  int64_t UserCount() const override { return int64_t(user.size()); }
  std::vector<std::shared_ptr<PropInfo>>& WornProps(int64_t i) override;
  const PropInfo* FaceProp(int64_t i) const override;
  int64_t UserX(int64_t i) const override;
  int64_t UserY(int64_t i) const override;
  bool& UserHeadprop(int64_t i) override;
  void UserInitAnimate(int64_t i) override;
  const std::vector<int64_t>& LoosePropIDs() const override { return loosepropsid; }
  int64_t LoosePropX(int64_t n) const override;
  int64_t LoosePropY(int64_t n) const override;
  void PropPaintRect(int64_t left, int64_t top, int64_t width, int64_t height) override;
  void PropFlushSoon() override;
  void PropRequestAgain(int64_t id) override;
  void PropLogLine(const std::string& text, fw::Color colour) override { logmsg(text, colour); }
  // The room's downloader of web prop pictures, made by the web prop service on first use.
  std::shared_ptr<GETprops> GP;

  // ================================================================ occupants
  std::vector<std::shared_ptr<UserInfo>> user;
  std::vector<std::shared_ptr<UserInfo>> userLayered;
  std::shared_ptr<UserInfo> currentUser;
  bool autouserlayer { false };
  int64_t serverusercount { 0 };
  int64_t lastDecoID { -1 };
  int64_t tempInt { 0 };

  virtual void AppendRoomuser(const std::string& name, int64_t userId, int64_t ux, int64_t uy, int64_t colour,
                              int64_t newFace, const fw::MemoryBlock& propBlock, bool repaintNow);
  // body: the 'rprs' message from offset 12; count: its header's reference field.
  virtual void processroomusers(const fw::MemoryBlock& body, int64_t count);
  // A whole 'nprs' message, header included.
  void ReceiveNewUser(const fw::MemoryBlock& message);
  std::shared_ptr<UserInfo> getUser(int64_t userId) const;
  std::shared_ptr<UserInfo> getUserByName(const std::string& name) const;
  virtual void autoLayerUser();
  virtual void ROOMUserLeft(const std::shared_ptr<UserInfo>& who, bool signedOff);
  virtual void usercount();

  // ================================================================ worn props
  std::vector<int64_t> OwnPropIDs;
  std::vector<int64_t> Rpropids;  // newest first; the request timer takes from the end
  // The ids waiting to be asked of the server, one a tick: past these a new id is not
  // queued (a room script asking for ids in a loop would queue hours of requests).
  static constexpr size_t kMaxRequestedProps = 1024;
  std::map<int64_t, int64_t> alreadyDL;  // web requests made per prop id on this connection
  static constexpr size_t kMaxCountedProps = 65536;
  bool lockUserProps { false };
  fw::Timer PropRequester;

  virtual void dressprops(const std::shared_ptr<UserInfo>& u, bool repaint, const std::vector<int64_t>* ids,
                          bool repaintFace, bool flushNow);
  virtual void Setprops(const std::vector<int64_t>& ids, bool honourLock);
  virtual void RequestProp(const std::vector<int64_t>* ids);
  void PropReloadAll() override;
  virtual void requestPWSprop(int64_t propId, int64_t delayUnit);
  // The web prop service: the id joins the room's next batch; a registration conversation
  // starts with these ids. The connection does both; a bare model asks nobody.
  virtual void webAddToRequest(int64_t propId, int64_t delayMs) { (void)propId, (void)delayMs; }
  virtual void webRegister(const std::vector<int64_t>& waiting) { (void)waiting; }
  bool propIsBeingWorn(int64_t propId) const;

  // ================================================================ loose props (from index 1)
  std::vector<int64_t> loosepropsid { 0 };
  std::vector<uint32_t> loosepropscrc { 0 };
  std::vector<int64_t> loosepropsx { 0 };
  std::vector<int64_t> loosepropsy { 0 };

  virtual void LOOSEpropADD(int64_t py, int64_t px, int64_t propId, int64_t checksum, bool atEnd);
  virtual void LOOSEpropDELETE(int64_t index);
  virtual void LOOSEpropMOVE(int64_t py, int64_t px, int64_t k);
  virtual void PropDrop(int64_t px, int64_t py, int64_t propId, uint32_t checksum);

  // ================================================================ paint strokes
  StrokeList draw;
  virtual void drawCMD(const fw::MemoryBlock& message);
  // Appends the strokes to draw; the oldest give way while the room holds more strokes, or
  // more bytes of them, than it keeps (the newest always stays). With repaint, the area of
  // each that went is repainted.
  void KeepStrokes(std::vector<std::shared_ptr<DrawInfo>> strokes, bool repaint);

  // ================================================================ spots and pictures
  std::vector<std::shared_ptr<DoorInfo>> door;
  std::vector<std::shared_ptr<PictureInfo>> PICTURES;
  int64_t ROOMINFOid { 0 };
  std::shared_ptr<DoorInfo> highlitedoor;
  std::optional<fw::MemoryBlock> RoomlistDATA;  // the last 'rLst' message, header included
  bool requestroomlistONCE { false };

  std::shared_ptr<DoorInfo> RETURNdoorINDEX(int64_t spotId) const;
  std::shared_ptr<PictureInfo> RETURNdoorpicINDEX(const DoorInfo& spot, int64_t stateIndex) const;
  std::shared_ptr<DoorInfo> ServerSpot(int64_t roomId, int64_t spotId) const;
  virtual void setdoorstate(int64_t roomId, int64_t spotId, int64_t newState, bool quiet, bool keepCopy);
  virtual void spotmove(int64_t roomId, int64_t spotId, int64_t nx, int64_t ny, bool keepCopy);
  virtual void setpicloc(int64_t roomId, int64_t spotId, int64_t stateIndex, int64_t py, int64_t px, bool keepCopy);
  virtual bool selectspot(const std::shared_ptr<DoorInfo>& spot);
  // The spot's SELECT then MOUSEDOWN handlers; true when it has a SELECT handler, which then
  // stands for the spot's own action.
  bool runscriptSELECT(DoorInfo& spot);
  virtual void EraseDoorHighlite();
  virtual std::string ReturnRoomName(const std::shared_ptr<DoorInfo>& spot);

  // ================================================================ movement
  bool withinNav { false };
  std::unique_ptr<fw::Timer> mGlideTimer;
  int64_t mUserDragAwaitId { 0 };
  int64_t mUserDragAwaitFromX { 0 }, mUserDragAwaitFromY { 0 };
  bool slideBatchPaint { false };
  // The background's size bounds the own avatar and the name tags; 0 while there is none.
  int64_t CurrentBGWidth { 0 }, CurrentBGHeight { 0 };

  virtual void setpos(int64_t nx, int64_t ny, bool send, bool overrideNoMove, bool sendAlways);
  virtual void ROOMUserMove(const std::shared_ptr<UserInfo>& who, int64_t nx, int64_t ny);
  virtual void ReceiveNetMove(const std::shared_ptr<UserInfo>& who, int64_t nx, int64_t ny);
  void StartGlideTimer();
  void GlideTick();
  void FinishGlide(const std::shared_ptr<UserInfo>& who);
  // Arms the put-back of another occupant dragged by the user, 2000 ms from now.
  void AwaitUserDrag(const std::shared_ptr<UserInfo>& who);
  void UserDragFallback();
  void runscriptUSERMOVE(UserInfo& who);

  // ================================================================ room entry hold
  // Nothing begins a hold in this program, so none of these has an effect.
  void BeginEntryHold() {}
  void EntrySpotStateSent() {}
  void EntrySpotStateEcho() {}
  void EntryEnterRan() {}
  bool ScreenHeld() const { return false; }
  void HoldScreen() {}
  void ReleaseScreen() {}
  void ScreenCatchUp() {}
  void EndEntryHold() {}
  void EntryHoldTimeout() {}

  // ================================================================ prop keep-alive
  std::map<int64_t, bool> already;
  std::map<int64_t, double> alreadyAt;
  std::vector<int64_t> quepids;
  std::unique_ptr<fw::Timer> mPropKeepAlive;

  bool PropRegisterDue(int64_t propId);
  void SuggestPropUpload(int64_t propId);
  void SuggestPropUploads(const std::vector<int64_t>& ids);
  void StartPropKeepAlive();
  void PropKeepAliveTick();
  // Each time the connection is established: fresh offer and request bookkeeping.
  void ResetPropBookkeeping();

  // ================================================================ navigation and titles
  bool navInProgress { false };
  std::vector<std::string> RoomHistory { std::string() };
  int64_t RoomHistoryINDEX { 0 };
  std::string servername;

  virtual void gotoroom(int64_t roomId, bool direct);
  void backforthbuttonenabler();
  void UpdateRoomTitles();
  void UpdateDiscordPresence();
  // The presence this room publishes: details and state, both empty when the server is not shown.
  std::pair<std::string, std::string> DiscordPresence() const;

  // ================================================================ room information
  std::string ROOMINFOname, ROOMINFObgfullname, ROOMINFOartist, ROOMINFOpassword;
  int64_t ROOMINFOflags { 0 };
  int64_t roomPropDropRank { 0 }, roomPropFreezeRank { 0 };
  bool serverHasPropRanks { false }, serverHasEntryPasswords { false };
  void DisplayRoomInfo();

  // ================================================================ decorations, export
  void broadcastDecoToRoom();
  void sendDecoToUser(int64_t userId);
  // Saves the own avatar's worn props as one cropped PNG; false when nothing was written.
  bool exportavatar();

  // Stops every timer and delayed call of the model: the tear-down of a closing tab.
  void StopModelTimers();

  // ================================================================ helpers for the parts
  // Painting is the room's (room/paint/); a bare model marks and paints nothing.
  virtual void paintrect(int64_t, int64_t, int64_t, int64_t, bool) {}
  virtual void StartPaintFlushTimer() {}
  virtual void StartSlidePaintTimer() {}
  virtual void PAINTnow() {}
  virtual void PAINTROOM() {}
  virtual void PAINTROOMAtMostOncePerPeriod() {}  // the whole room, for a change input may repeat
  virtual void ClearPaintRects() {}  // drops the waiting rectangles
  virtual void BUBBLEpopUserBubbles(UserInfo&) {}
  void triggerEvents(const std::string& event);
  // The tab's script host, made by the host on first use (none while no host is installed).
  std::shared_ptr<KeldarController> KeldarControl;
  double Now() const;
  RoomModelSettings Settings() const;
  // A private surface for measuring text, so that measuring changes no visible one.
  static fw::Graphics& MeasuringSurface();

  // ================================================================ room chat
  // The tab's chat, which TheRoom provides; a bare model shows nothing and has no targets.
  virtual void logmsg(const std::string& text, fw::Color colour) { (void)text; (void)colour; }
  virtual bool IsWhisperTarget(int64_t userId) { (void)userId; return false; }
  virtual void setWhisperStatus() {}

  // ================================================================ the connection
  virtual int64_t netOwnUserId() const { return 0; }
  virtual bool netLittleEndian() const { return false; }
  virtual std::string netTextEncoding() const { return std::string(); }
  virtual bool netFullyLoggedIn() const { return false; }
  virtual bool netConnected() const { return false; }
  virtual bool netDestroyed() const { return false; }
  virtual void netSendUserLocation(int64_t, int64_t) {}
  virtual void netSendPropDress(const std::vector<int64_t>&) {}
  virtual void netSendPropDrop(int64_t, int64_t, int64_t, uint32_t) {}
  virtual void netSendPropRequest(int64_t) {}
  virtual void netSendBlow(int64_t, bool, int64_t, const std::string&, int64_t, const std::string&) {}
  virtual void netSendRoomNav(int64_t) {}
  virtual void netSendLockRoom(int64_t, int64_t) {}
  virtual void netSendUnlockroom(int64_t, int64_t) {}
  virtual void netSendSpotDelete(int64_t) {}
  virtual void netSendRoomListRequest() {}
  virtual void netSendTalk(int64_t, const std::string&) {}
  virtual void netNavStart() {}  // the performance probe of a room change

private:
  void DropOldestStrokes(bool repaint);  // what KeepStrokes lets go
  void PropRequestTick();
  void looseRect(int64_t k, bool flush);
  std::shared_ptr<bool> mAlive { std::make_shared<bool>(true) };
  fw::CallLaterHandle mDragFallbackCall;
};
