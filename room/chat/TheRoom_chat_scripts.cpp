// The room's script events. Each puts its data where the script host reads it (chatstr,
// tempInt, iswhisper), runs the cached room script and the spots, puts tempInt back (a room
// handler may have raised another event meanwhile) and then runs the user's own script when
// this tab allows it. Every handler runs to its end inside the call.
#include "core/Pref.h"
#include "room/TheRoom.h"
#include "room/model/RoomModelHooks.h"

namespace {

void RoomScripts(TheRoom& room, const char* event) {
  if (auto& run = RoomModelHooks::Current().triggerHotspotEvents) run(room, event);
}

bool UserScript(TheRoom& room, const std::string& event) { return room.runscriptCyborg(event); }

void Both(TheRoom& room, const char* event, int64_t subject) {
  room.tempInt = subject;
  RoomScripts(room, event);
  room.tempInt = subject;
  UserScript(room, event);
}

}  // namespace

bool TheRoom::runscriptCyborg(const std::string& event) {
  // The host asks the same question; asking here keeps a gagged user's script quiet
  // whatever host is installed.
  if (!cyborgsAREon()) return false;
  auto& run = RoomModelHooks::Current().triggerCyborgEvent;
  return run && run(*this, event);
}

bool TheRoom::cyborgsAREon() {
  if (ZirnGagged) return false;
  if ((currentUserStatus & 1) != 0) return true;
  return (serverflags & 2) != 0 && (ROOMINFOflags & 16) == 0;
}

void TheRoom::runscriptINCHAT(std::string& text, int64_t who, bool isWhisper) {
  chatstr = text;
  iswhisper = isWhisper ? 1 : 0;
  Both(*this, "INCHAT", who);
  text = chatstr;
}

void TheRoom::runscriptOUTCHAT(std::string& text) {
  chatstr = text;
  Both(*this, "OUTCHAT", currentUserId);
  text = chatstr;
  outchatNav = navInProgress;
  // What the handlers sent goes out now; the loop is not run here, so the tab and the chat
  // input stay as they are until the line is sent.
  if (IsConnected()) Poll();
}

void TheRoom::runscriptSIGNON() {
  RoomScripts(*this, "SIGNON");
  UserScript(*this, "SIGNON");
}

void TheRoom::runscriptUSERENTER(int64_t userId) { Both(*this, "USERENTER", userId); }

void TheRoom::runscriptSIGNAL(int64_t senderId, bool isPrivate, const std::string& text) {
  tempInt = senderId;
  chatstr = text;
  iswhisper = isPrivate ? 1 : 0;
  RoomScripts(*this, "SIGNAL");
}

void TheRoom::runscriptLOCK() { RoomScripts(*this, "LOCK"); }

void TheRoom::runscriptUNLOCK() { RoomScripts(*this, "UNLOCK"); }

void TheRoom::UserSignedOnServer(int64_t userId) {
  Both(*this, "USERSIGNON", userId);
  if ((currentUserStatus & 1) == 0 || !Pref::autolist) return;
  mAutolistQueue.push_back(userId);
  later(3000, [this] { FireAutolistDelayed(); });
}

void TheRoom::FireAutolistDelayed() {
  if (mAutolistQueue.empty()) return;
  const int64_t id = mAutolistQueue.front();
  mAutolistQueue.erase(mAutolistQueue.begin());
  if (currentUserId != 0 && id != 0) sendWhisper(currentUserId, id, "`list -o -k");
}
