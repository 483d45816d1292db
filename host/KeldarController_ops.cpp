// What the host commands ask of the room. Without a room (after tear-down) each does nothing.
#include "core/Globals.h"
#include "host/KeldarController.h"
#include "room/TheRoom.h"

bool KeldarController::blockedServerCommand(const char* what, const std::string& text) {
  if (!misRoomScript) return false;
  const size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos || (text[at] != '\'' && text[at] != '`')) return false;
  // The server carries out such lines with the user's rights; a room's script must not.
  Globals::AppendCrashLog("SEC", std::string(what) + " blocked server command: " + text.substr(0, 64));
  return true;
}

void KeldarController::SAY(const std::string& text) {
  if (!parentroom || blockedServerCommand("SAY", text)) return;
  parentroom->sendTalk(parentroom->currentUserId, text);
}

void KeldarController::LOCALMSG(const std::string& text) {
  if (parentroom) parentroom->CHAT(nullptr, text, false, true);
}

// A script's lines share the tab's budget; past it they are counted and the count written as
// one line, to the archive and the views alike.
void KeldarController::LOGMSG(const std::string& text) {
  if (!parentroom) return;
  TheRoom* room = parentroom;
  room->scriptLogLines.Write(text, [room](const std::string& line) { room->logmsg(line, fw::Color::FromInteger(0)); });
}

void KeldarController::GLOBALMSG(const std::string& text) {
  if (parentroom) parentroom->sendGlobalMsg(text);
}

void KeldarController::ROOMMSG(const std::string& text) {
  if (parentroom) parentroom->sendRoomMsg(text);
}

void KeldarController::PRIVATEMSG(int64_t target, const std::string& text) {
  if (!parentroom || blockedServerCommand("PRIVATEMSG", text)) return;
  parentroom->sendWhisper(parentroom->currentUserId, target, text);
}

void KeldarController::GOTOROOM(int64_t roomId) {
  if (parentroom) parentroom->gotoroom(roomId, false);
}

void KeldarController::MACRO(int64_t slot) {
  if (parentroom && slot >= 0) parentroom->MacroSet(slot);
}

// A stale run would name a spot of the room left with the id of the room now shown.
void KeldarController::LOCK(int64_t doorId) {
  if (parentroom && !staleRun) parentroom->sendLockRoom(parentroom->ROOMINFOid, doorId);
}

void KeldarController::SETLOC(int64_t spotId, int64_t x, int64_t y) {
  if (parentroom && !staleRun) parentroom->sendDoorLoc(parentroom->ROOMINFOid, spotId, x, y);
}

void KeldarController::SETPICLOC(int64_t spotId, int64_t x, int64_t y) {
  if (parentroom && !staleRun) parentroom->sendSetPicLoc(parentroom->ROOMINFOid, spotId, y, x);
}
