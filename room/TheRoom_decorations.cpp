// The room's side of the name-tag decorations: the occupants' decorations, the box a tag's
// decoration covers, and the one way the user puts a decoration on.
#include "core/Pref.h"
#include "props/decorations/DecorationManager.h"
#include "room/TheRoom.h"

int64_t TheRoom::DecoUserDecoration(int64_t userId) const {
  auto u = getUser(userId);
  return u ? u->currentDecorationID : 0;
}

std::string TheRoom::DecoOwnName() const { return currentUser ? currentUser->name : std::string(); }

void TheRoom::DecoRepaintUser(int64_t userId) {
  if (mDestroyed) return;
  auto u = getUser(userId);
  if (!u || !u->tag) return;
  int64_t left = 0, top = 0, width = 0, height = 0;
  DecorationManager::ComputeTargetRect(nullptr, u->NameXbounds(u->x), u->NameYbounds(u->y), u->tag->Width(),
                                       u->tag->Height(), left, top, width, height);
  // The decoration's box holds the tag's.
  paintrect(left, top, width, height, false);
}

void TheRoom::DecoRepaintNow() {
  if (!mDestroyed) forceRoomRepaintNow();
}

void TheRoom::DecoRepaintAtMostOncePerPeriod() {
  if (!mDestroyed) PAINTROOMAtMostOncePerPeriod();
}

namespace {
// The steps of a decoration put on, the repaint aside.
void putOn(TheRoom& room, int64_t id) {
  if (id < 0) id = 0;
  room.lastDecoID = id;
  if (room.currentUser) room.currentUser->currentDecorationID = id;
  Pref::SetCurrentDecoration(id);  // last: the windows that look again find the room's values set
  room.broadcastDecoToRoom();
  if (id >= 1 && !DecorationManager::GetByID(id)) DecorationManager::RequestRemoteFetch(id);
}
}  // namespace

void TheRoom::DecoWear(int64_t id) {
  putOn(*this, id);
  DecoRepaintNow();
}

void TheRoom::DecoWearFromScript(int64_t id) {
  putOn(*this, id);
  DecoRepaintAtMostOncePerPeriod();
}
