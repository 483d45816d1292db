// The session's side of the dispatcher: what the connection and its room model do with
// the messages about the log-on, the server, keep-alive, disconnection, presence, users,
// spots, loose props and paint. The chat lines and moderation messages are the room chat's
// (TheRoomChatDispatch); what belongs to the scripts and the windows stays with the
// defaults of DispatchHooks until those parts take it over.
#include <chrono>

#include "core/Globals.h"
#include "core/PerfLog.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/loop/Loop.h"
#include "platform/base/TextEncoding.h"
#include "props/decorations/DecorationManager.h"
#include "props/PropCache.h"
#include "room/chat/ChatHooks.h"
#include "room/chat/TheRoomChatDispatch.h"
#include "room/dispatch/RoomText.h"
#include "room/input/RoomInputHooks.h"
#include "room/model/RoomModelHooks.h"
#include "room/model/RoomViewState.h"
#include "room/session/SessionHooks.h"
#include "room/dispatch/SpotCopies.h"
#include "room/TheRoom.h"
#include "room/dispatch/TheRoomDispatch.h"
#include "wire/KeldarSocketHooks.h"

namespace {

// The colour of the sign-on, sign-off and arrival lines in the debug log.
constexpr fw::Color kPresenceGreen = fw::Color::RGB(0, 255, 0);

class SessionSide : public TheRoomChatDispatch {
public:
  explicit SessionSide(TheRoom& room) : TheRoomChatDispatch(room), r(room) {}

  std::string serverText(const std::string& bytes) { return RoomText::FromServer(bytes, r.serverTextEncoding); }

  uint8_t logpackets() override { return r.logpackets; }
  // Received messages go to the same packet log as the socket's sent ones.
  void PacketTrace(const std::string& speaker, fw::Color colour, const std::string& text) override {
    if (KeldarSocketHooks::PacketLog) KeldarSocketHooks::PacketLog(speaker, colour, text);
  }

  void sendRegistration() override { r.sendRegistration(0, 0); }
  void AuthRequested() override { r.AnswerCredentialsRequest(); }
  void sendPong() override { r.sendPong(); }
  void PingLine(const std::string& text, fw::Color colour) override {
    TheRoom* room = &r;
    r.pingLines.Write(text, [room, colour](const std::string& line) { room->logmsg(line, colour); });
  }
  void ServerFlags(int64_t flags) override {
    r.serverflags = flags;
    r.serverHasEntryPasswords = (flags & 0x8000) != 0;
    r.serverHasPropRanks = (flags & 0x10000) != 0;
    r.serverHasBigRoomData = (flags & 0x20000) != 0;
    r.serverHasClientCheck = (flags & 0x40000) != 0;
  }
  void ServerInfo(const std::string& name) override {
    r.servername = serverText(name);
    // One folder name: no "/" or control byte can reach the media folder's path.
    r.serverMedia = StringUtils::filterMediaName(r.servername);
    r.UpdateRoomTitles();  // the tab's caption and, when shown, the window's title
    if (auto& known = RoomModelHooks::Current().ServerMediaKnown) known(r);
    r.EnsureLogSlot();  // the archive follows the server's name
    r.serverflags |= 0x4000;
    if (r.alreadyAutoOp) return;
    if (r.authInProgress) {
      r.autoOpPending = true;
      r.autoOpWanted = (r.currentUserStatus & 1) == 0 && !r.AlreadyConnected();
    } else {
      r.RunAutoOperatorOnce(true);
    }
  }
  void AuthoringButtonByOperator() override {
    SessionHooks::Get<SessionHooks::Tabs>().SetAuthoringButtonEnabled(r.isOperator());
  }
  void MediaAddress(const std::string& address) override { r.MediaAddressArrived(address); }
  void NavigationError(int64_t code) override {
    r.navInProgress = false;
    r.outchatNav = false;
    r.logLine(r.LogNavigationError(code), 0x0000FF);
  }
  void ServerDown(int64_t code, const std::string& text) override {
    const std::string said = serverText(text);
    r.logLine(r.LogServerDown(code, said), 0x0000FF);
    r.ServerDown(code, said);
  }

  void RoomDescIn() override { PerfLog::RoomDesc(&r); }
  void sendBlowInfo() override {
    r.sendBlow(0, false, r.currentUserId, "", TheRoomDispatch::Type("info"), std::string(1, char(BlowInfoByte())));
  }
  void clearroom(bool all) override { r.clearroomForDispatch(all); }
  void UpdateRoomHistory(int64_t roomId) override {
    if (!r.DONTsaveroomID) {
      TheRoomDispatch::SaveRoomHistory(r.RoomHistory, r.RoomHistoryINDEX,
                                       r.Kaddy + ":" + std::to_string(r.Kport) + "/" + std::to_string(roomId));
      if (SessionHooks::Get<SessionHooks::Tabs>().IsCurrentRoom(r)) r.backforthbuttonenabler();
    }
    r.DONTsaveroomID = false;
  }
  void roomdata(const RoomDescription& room, bool entering) override {
    r.roomdataForDispatch(room, entering, nullptr, nullptr);
    const bool first = !r.authorRoomSeen;
    r.authorRoomSeen = true;
    if (auto& arrived = RoomModelHooks::Current().AuthorRoomArrived) arrived(r, first);
  }
  void RoomSet(const RoomDescription& room) override { r.roomsetForDispatch(room); }

  void EndOfRoom() override {
    const bool entering = r.mEntryHold || r.transfering;
    r.mEntryHold = false;
    r.authInProgress = false;
    if (r.autoOpPending) {
      r.autoOpPending = false;
      if (!r.alreadyAutoOp) r.RunAutoOperatorOnce(false);
    }
    r.roomPropDropRank = 0;
    r.roomPropFreezeRank = 0;
    if (r.serverHasPropRanks) r.sendTalk(r.currentUserId, "'propranks");
    if (auto& collect = RoomModelHooks::Current().collectScriptGarbage) collect(r);
    r.autouserlayer = false;
    // A spot index of the last room would name another spot here.
    RoomInputHooks::Current().SetAuthoringSpot(-1);
    // Scripts run for ROOMLOAD see the room still loading.
    r.roomloading = true;
    if (auto& raise = RoomModelHooks::Current().triggerHotspotEvents) raise(r, "ROOMLOAD");
    r.updateLater = r.roomloading = r.transfering = false;
    PerfLog::RoomEnd(&r);
    const bool shown = SessionHooks::Get<SessionHooks::Tabs>().IsCurrentRoom(r);
    // The room is painted as often as a frame may be: after an entry, whose frames were held
    // back, that is at once. An end of room repeated with no entry under way (a server may
    // send it again and again) does not read the background it shows already again.
    const bool loaded = !entering && r.CurrentBG && r.mBgLoadedFor == r.ROOMINFObgfullname;
    // A background read already in this read: the read's end reads the last room's once.
    const bool later = !loaded && r.ReceivingMessages() && (r.mBackgroundReadThisRead || r.mBackgroundAfterRead);
    if (later) {
      r.mBackgroundAfterRead = true;
      if (shown) r.PAINTROOMAtMostOncePerPeriod();
    } else if (loaded) {
      if (shown) r.PAINTROOMAtMostOncePerPeriod();
    } else {
      r.RequestEntryBackground();
    }
    // A pointer resting over the new room gets its cursor and door hint without a move. A
    // repeated end of room changes nothing under it, and an entry whose background waits
    // for the read's end is passed over with it: one pass when the read is done serves
    // however many the read held.
    if ((!entering || later) && r.ReceivingMessages()) r.mPointerPassAfterRead = true;
    else r.PassPointerOverRoom();
  }

  void OwnUserId(int64_t id) override { r.currentUserId = id; }
  void UserStatus(int64_t flags) override {
    const bool answersRequest = r.pwSent;
    if (r.pwSent || (flags & 0x2000) != 0) r.currentUserStatus = flags;
    if ((r.currentUserStatus & 1) != 0) r.pwSent = false;
    auto& tabs = SessionHooks::Get<SessionHooks::Tabs>();
    if ((r.currentUserStatus & 1) != 0 && tabs.IsCurrentRoom(r)) {
      tabs.OperatorStatusGained(r);
      // Asked once per granted request, not on every status the server sends again; the
      // password kept is the enciphered one the request carried, never the typed text.
      if (answersRequest && !r.password.empty()) Pref::AddAutoOperator(r.servername, r.password);
    }
    ChatHooks::Get().SyncOperator(r);
  }
  void UserFace(int64_t id, int64_t face) override {
    if (auto u = r.getUser(id)) u->changeFace(face);
  }
  void UserColor(int64_t id, int64_t color) override {
    if (auto u = r.getUser(id)) u->changeColor(color);
  }
  void UserProps(int64_t id, const std::vector<int64_t>& props) override {
    if (auto u = r.getUser(id)) r.dressprops(u, true, &props, false, true);
  }
  void UserDress(int64_t id, int64_t face, int64_t color, const std::vector<int64_t>& props) override {
    auto u = r.getUser(id);
    if (!u) return;
    r.tempInt = u->userid;
    if (face != u->face) {
      u->face = static_cast<uint8_t>(face);
      r.triggerEvents("FACECHANGE");
    }
    if (color != u->facecolor) {
      u->facecolor = static_cast<uint8_t>(color);
      r.triggerEvents("COLORCHANGE");
    }
    u->CacheSmiley();
    u->CreateNameTag();
    if (u->tag) r.paintrect(u->NameXbounds(u->x), u->NameYbounds(u->y), u->tag->Width(), u->tag->Height(), false);
    r.dressprops(u, true, &props, true, true);
  }
  void UserMove(int64_t id, int64_t x, int64_t y) override {
    if (auto u = r.getUser(id)) r.ReceiveNetMove(u, x, y);
  }
  void UserLeft(int64_t id) override {
    if (auto u = r.getUser(id)) {
      r.ROOMUserLeft(u, false);
      r.usercount();
    }
    ChatHooks::Get().NoteChange(r);
  }
  void UserName(int64_t id, const std::string& name) override {
    const std::string text = serverText(name);
    auto u = r.getUser(id);
    if (!u || u->name == text) return;
    const std::string old = u->name;
    if (Pref::namechange) r.logmsg(old + " " + Strings::haschangednameto() + " " + text, fw::Color::RGB(0, 0, 255));
    auto& h = RoomModelHooks::Current();
    if (u == r.currentUser && h.IsShownRoom && h.IsShownRoom(r) && h.SetLogWindowTitle) h.SetLogWindowTitle(text);
    u->updatename(text, true);
    r.tempInt = id;
    r.chatstr = old;
    r.triggerEvents("NAMECHANGE");
  }
  void UserArrived(const Arrival& user, const fw::MemoryBlock& message) override {
    Globals::DebugLog("MSG_USERNEW: userID=" + std::to_string(user.id) + " LastLogOnID=" +
                          std::to_string(r.LastLogOnUserID) + " ticksDiff=" + std::to_string(fw::Ticks() - r.LastLogOnTicks),
                      kPresenceGreen);
    // A user who signed on moments ago and walks in here is heard arriving. Where sign-on
    // sounds are wanted for any room, the wait that 'log ' began plays it instead
    // (SignOnSoundArrived), so it plays once either way.
    if (r.LastLogOnUserID == user.id && fw::Ticks() - r.LastLogOnTicks < 900) {
      r.LastLogOnUserID = 0;
      r.LastLogOnTicks = 0;
      if (!r.SignOnAnyRoomHere()) PlayInternalSound("SignOn");
    }
    r.SignOnSoundArrived(user.id);
    const size_t before = r.user.size();
    r.ReceiveNewUser(message);
    // The newcomer was dressed without marking anything: draw it. While an entry is under
    // way the frame is held back, and the end of the room paints it with the rest. An
    // arrival that added nobody (the room full, the record short) has nothing to show.
    if (r.user.size() > before) {
      r.user.back()->PrepDrawEntity();
      r.PAINTROOMAtMostOncePerPeriod();
    }
    r.usercount();
    if (user.id == r.currentUserId) {
      r.setWhisperStatus();
      SessionHooks::Get<SessionHooks::Tabs>().HistoryAdd(
          r.servername + " - " + r.ROOMINFOname,
          r.Kaddy + ":" + std::to_string(r.Kport) + "/" + std::to_string(r.ROOMINFOid));
    }
    if (user.id == r.currentUserId && r.fullyloggedin) r.requestDefaultRoomScript(std::to_string(r.ROOMINFOid));
    if (user.id == r.currentUserId && !r.fullyloggedin) r.LogonCompleted();
    // The own arrival runs the room's entry scripts, after SIGNON on the first room.
    if (user.id == r.currentUserId) {
      r.triggerEvents("ENTER");
      r.EntryEnterRan();
    }
    r.runscriptUSERENTER(user.id);
    ChatHooks::Get().NoteChange(r);
  }
  void RoomUsers(const std::vector<Arrival>& users, const fw::MemoryBlock& message) override {
    r.transfering = true;
    r.processroomusers(message.Mid(12, message.Size() - 12), static_cast<int64_t>(users.size()));
  }
  void SignedOn(int64_t id, int64_t serverUsers) override {
    Globals::DebugLog("MSG_USERLOG: userID=" + std::to_string(id) + " serverUsers=" + std::to_string(serverUsers),
                      kPresenceGreen);
    r.LastLogOnUserID = id;
    r.MarkUserOnline(id);
    r.LastLogOnTicks = fw::Ticks();
    r.serverusercount = serverUsers;
    r.tempInt = id;
    if (r.SignOnAnyRoomHere() && id != r.currentUserId) r.SignOnSoundWait(id);
    r.UserSignedOnServer(id);
    ChatHooks::Get().NoteChange(r);
    r.usercount();  // the server's total has changed
  }
  void SignedOff(int64_t id, int64_t serverUsers) override {
    Globals::DebugLog("MSG_LOGOFF: userID=" + std::to_string(id), kPresenceGreen);
    r.MarkUserOffline(id);
    if (r.mPunishGags && r.mPunishGags->erase(id)) ChatHooks::Get().PunishChanged(r);
    if (r.mRejPriv && r.mRejPriv->erase(id)) ChatHooks::Get().PunishChanged(r);
    if (auto u = r.getUser(id)) {
      r.ROOMUserLeft(u, true);
      PlayInternalSound("SignOff");
    }
    if (id == r.currentUserId) {
      r.logLine(Strings::serversaysbye(), 0x000000);
      SessionHooks::Get<SessionHooks::Tabs>().ChangeTabStatus(r, 4);
      r.disconnect();
    }
    if (serverUsers >= 0) r.serverusercount = serverUsers;
    r.usercount();
    ChatHooks::Get().NoteChange(r);
  }
  void ServerUserList(const fw::MemoryBlock& message) override {
    r.UserlistDATA = message;
    r.PopulateOnlineFromUserList(message);
    ChatHooks::Get().UsersArrived(r);
  }

  int64_t currentUserId() override { return r.currentUserId; }
  int64_t& mWhisperSentCount() override { return r.mWhisperSentCount; }
  bool TakeOwnTalkEcho(const std::string&) override { return r.TakeOwnTalkEcho(); }
  double mWhisperSentTime() override { return r.mWhisperSentTime; }
  double Microseconds() override { return fw::Microseconds(); }
  bool AppActive() override { return Globals::AppActive; }
  void PlayInternalSound(const std::string& name) override {
    SessionHooks::Get<SessionHooks::Sounds>().PlayInternalSound(name);
  }
  int64_t ROOMINFOid() override { return r.ROOMINFOid; }
  void BeginEntryHold() override {
    r.mEntryHold = true;  // a room description came: its end paints the new room at once
    r.BeginEntryHold();
  }
  void setdoorstate(int64_t roomId, int64_t spotId, int64_t state, bool quiet, bool keepCopy) override {
    r.setdoorstate(roomId, spotId, state, quiet, keepCopy);
  }
  void spotmove(int64_t roomId, int64_t spotId, int64_t x, int64_t y, bool keepCopy) override {
    r.spotmove(roomId, spotId, x, y, keepCopy);
  }
  void setpicloc(int64_t roomId, int64_t spotId, int64_t stateIndex, int64_t y, int64_t x, bool keepCopy) override {
    r.setpicloc(roomId, spotId, stateIndex, y, x, keepCopy);
  }
  void EntrySpotStateEcho() override { r.EntrySpotStateEcho(); }
  void NoteServerState(int64_t roomId, int64_t spotId, int64_t state) override {
    if (auto s = r.ServerSpot(roomId, spotId)) SpotCopies::NoteServerState(*s, state);
  }
  void NoteServerLoc(int64_t roomId, int64_t spotId) override {
    if (auto s = r.ServerSpot(roomId, spotId)) SpotCopies::NoteServerLoc(*s);
  }
  void NoteServerPicLoc(int64_t roomId, int64_t spotId) override {
    if (auto s = r.ServerSpot(roomId, spotId)) SpotCopies::NoteServerPicLoc(*s);
  }
  void drawCMD(const fw::MemoryBlock& message) override { r.drawCMD(message); }
  void RoomList(const fw::MemoryBlock& message) override {
    r.RoomlistDATA = message;
    // A background tab only keeps its list; the windows show the shown tab's.
    if (!SessionHooks::Get<SessionHooks::Tabs>().IsCurrentRoom(r)) return;
    ChatHooks::Get().RoomsArrived(r);
    // A door hovered before the list came showed "Click to enter" alone; now it can name
    // its room without waiting for the pointer to move.
    if (auto& hint = RoomModelHooks::Current().SetStatusHint; hint && r.highlitedoor)
      hint(r, r.ReturnRoomName(r.highlitedoor));
    auto& arrived = RoomModelHooks::Current().AuthorRoomListArrived;
    if (arrived && RoomViewState::Shared().spotInfoOpen) arrived(r);
  }
  void FileData(const fw::MemoryBlock& message) override { r.FileData(message); }
  void FileNotFound(const std::string& name) override { r.FileNotFound(name); }
  std::optional<int64_t> CacheProp(const fw::MemoryBlock& message) override {
    if (auto p = PropM::CacheProp(true, -1, &message, true)) return p->ID;
    return std::nullopt;
  }
  void LOOSEpropADD(int64_t y, int64_t x, int64_t id, uint32_t crc, bool local) override {
    r.LOOSEpropADD(y, x, id, crc, local);
  }
  void LOOSEpropMOVE(int64_t y, int64_t x, int64_t entry) override { r.LOOSEpropMOVE(y, x, entry); }
  void LOOSEpropDELETE(int64_t index) override { r.LOOSEpropDELETE(index); }
  void PropRanks(int64_t dropRank, int64_t freezeRank) override {
    const int64_t oldDrop = r.roomPropDropRank, oldFreeze = r.roomPropFreezeRank;
    r.roomPropDropRank = dropRank;
    r.roomPropFreezeRank = freezeRank;
    auto& arrived = RoomModelHooks::Current().AuthorPropRanksArrived;
    if (arrived && (dropRank != oldDrop || freezeRank != oldFreeze) && RoomViewState::Shared().roomInfoOpen)
      arrived(r, oldDrop, oldFreeze);
  }
  void PropDropRank(int64_t dropRank) override { r.roomPropDropRank = dropRank; }
  bool UserInRoom(int64_t id) override { return r.getUser(id) != nullptr; }
  void UserDecoration(int64_t id, int64_t decorationId) override {
    auto u = r.getUser(id);
    if (!u) return;
    u->currentDecorationID = decorationId;
    r.DecoRepaintUser(id);
    if (decorationId >= 1 && !DecorationManager::GetByID(decorationId)) DecorationManager::RequestRemoteFetch(decorationId);
  }
  void sendBagProp(int64_t id, uint32_t crc) override { r.sendBagProp(id, crc); }

  void SetKeldarToken(const std::string& t, const std::string& u) override { r.SetKeldarToken(t, u); }
  void AskNickPassword(const std::string& mode, const std::string& salt, const std::string& nick) override {
    r.AskNickPassword(mode, salt, nick);
  }
  void AskPropAuth(const std::vector<int64_t>& ids, int64_t mins, bool open) override {
    r.AskPropAuth(ids, mins, open);
  }
  std::string AttestReply(int64_t nonce) override { return r.AttestReply(nonce); }
  void sendTalk(int64_t id, const std::string& text) override { r.sendTalk(id, text); }

  void SetServerTextEncoding(const std::string& name) override {
    try {
      r.serverTextEncoding = fw::TextEncoding::FromInternetName(name).InternetName();
    } catch (const fw::RuntimeException&) {
      r.serverTextEncoding = fw::TextEncoding::UTF8().InternetName();
    }
  }
  std::string VersionText() override {
    const auto& app = Globals::App;
    return Pref::nametext() + " is on KeldarChat v" + std::to_string(app.MajorVersion) + "." +
           std::to_string(app.MinorVersion) + "." + std::to_string(app.BugVersion) +
           std::to_string(app.NonReleaseVersion) + " for Linux";
  }
  std::string ProfileText() override {
    std::string text = Pref::profile;
    if (Pref::proitunes) text += "\n" + Strings::isnowplaying() + ": " + Globals::iTunesSong();
    return text;
  }
  uint8_t BlowInfoByte() override { return static_cast<uint8_t>(Pref::BlowInfoFlags & 0xFF); }
  void SetBlowFlags(int64_t id, uint8_t flags) override {
    if (auto u = r.getUser(id)) u->blowflags = flags;
  }
  void ShowProfile(int64_t id, const std::string& profile) override {
    auto u = r.getUser(id);
    if (!u) return;
    r.logLine(u->name + " " + Strings::profile() + ":\n" + profile, 0x500050);
  }
  void DecorationOffer(int64_t id, int64_t decorationId) override {
    auto u = r.getUser(id);
    if (!u) return;
    r.pendingOfferDecoID = decorationId;
    r.pendingOfferDecoFromNick = u->name;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    r.pendingOfferDecoExpiresAt = std::chrono::duration<double>(now).count() + 60;
    if (!DecorationManager::GetByID(decorationId)) DecorationManager::RequestRemoteFetch(decorationId);
    std::string text = Strings::decoOfferReceived();
    for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + u->name.size()))
      text.replace(at, 2, u->name);
    // The program's own line, already UTF-8: not read in the server's encoding, and not a
    // server message for the room's scripts to rewrite or hide.
    r.CHAT(nullptr, text, false, true);
  }
  void sendBlow(const std::string& receiver, int64_t subTag, const std::string& payload) override {
    r.sendBlow(0, false, r.currentUserId, receiver, subTag, payload);
  }

private:
  TheRoom& r;
};

}  // namespace

namespace {

constexpr double kEchoWaitUs = 10000000;  // an echo later than this is not waited for

// Lines the server takes as commands are not echoed back as talk.
bool IsServerCommand(const std::string& text) { return !text.empty() && (text[0] == '\'' || text[0] == '`'); }

}  // namespace

// Only a line that went out has an echo to wait for.
void TheRoom::sendTalk(int64_t reference, const std::string& text) {
  const int64_t heldBack = mScriptHeldBack;
  KeldarSocket::sendTalk(reference, text);
  if (!IsServerCommand(text) && heldBack == mScriptHeldBack) mOwnTalkSentUs.push_back(fw::Microseconds());
}

void TheRoom::sendXtlk(const std::string& text, int64_t reference) {
  const int64_t heldBack = mScriptHeldBack;
  KeldarSocket::sendXtlk(text, reference);
  if (!IsServerCommand(text) && heldBack == mScriptHeldBack) mOwnTalkSentUs.push_back(fw::Microseconds());
}

bool TheRoom::TakeOwnTalkEcho() {
  const double now = fw::Microseconds();
  std::erase_if(mOwnTalkSentUs, [now](double at) { return now - at > kEchoWaitUs; });
  if (mOwnTalkSentUs.empty()) return false;
  mOwnTalkSentUs.erase(mOwnTalkSentUs.begin());
  return true;
}

void TheRoom::DispatchPacket(int64_t type, const fw::MemoryBlock& data) {
  SessionSide side(*this);
  TheRoomDispatch(side).PacketReceivedImpl(type, data);
}
