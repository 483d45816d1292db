/*
 * Looks up the room's spots and their pictures, changes a spot's state or place, and acts when a
 * spot is selected. The changes that come with a room id are dropped unless it is the current
 * room. Each change prepares the old look for drawing, alters the fields and then prepares the new
 * look, so the order of those steps matters. On selection the spot's script comes first, and the
 * spot's type decides only when the script did not take it.
 */
#include "core/Globals.h"
#include "core/Strings.h"
#include "room/dispatch/RoomText.h"
#include "room/model/RoomWire.h"
#include "room/model/TheRoomModel.h"

// Null stands for an unknown id and also for a run that the staleRun hook calls stale, so callers
// must test the result. With equal ids the first spot in the list wins.
std::shared_ptr<DoorInfo> TheRoomModel::RETURNdoorINDEX(int64_t spotId) const {
  auto& stale = RoomModelHooks::Current().staleRun;
  if (stale && stale(const_cast<TheRoomModel&>(*this))) return nullptr;
  for (auto& d : door)
    if (d->id == spotId) return d;
  return nullptr;
}

// Goes from the state index to the state's picId and from there to the picture with that id; null
// when either step finds nothing.
std::shared_ptr<PictureInfo> TheRoomModel::RETURNdoorpicINDEX(const DoorInfo& spot, int64_t stateIndex) const {
  auto st = spot.getStateInfo(stateIndex);
  if (!st) return nullptr;
  for (auto& p : PICTURES)
    if (p->id == st->picId) return p;
  return nullptr;
}

std::shared_ptr<DoorInfo> TheRoomModel::ServerSpot(int64_t roomId, int64_t spotId) const {
  return roomId == ROOMINFOid ? RETURNdoorINDEX(spotId) : nullptr;
}

namespace {
// Marks the picture of the spot's current state, or loads it when it is still a file.
void showStatePicture(TheRoomModel& room, DoorInfo& spot, bool repaintOnLoad) {
  if (spot.state < 0) return;
  auto pic = room.RETURNdoorpicINDEX(spot, spot.state);
  if (!pic) return;
  if (pic->image) {
    spot.PictureDrawprep(pic, false);
  } else if (!pic->loaded && !pic->f.empty()) {
    if (auto& load = RoomModelHooks::Current().LoadDoorPic) load(room, pic->f, repaintOnLoad);
  }
}
}  // namespace

void TheRoomModel::setdoorstate(int64_t roomId, int64_t spotId, int64_t newState, bool quiet, bool keepCopy) {
  if (roomId != ROOMINFOid) return;
  auto spot = RETURNdoorINDEX(spotId);
  if (!spot) return;
  // Comes before the test for an unchanged state, so the copy is kept even when nothing else
  // happens.
  if (keepCopy) spot->KeepCopyState(newState);
  if (newState == spot->state) return;
  // The helper reads spot.state, so the old picture has to be marked before the new state is
  // stored.
  showStatePicture(*this, *spot, false);
  // Leaves the previous state where the STATECHANGE handlers can find it.
  tempInt = spot->state;
  spot->state = newState;
  if (!quiet) {
    if (auto& h = RoomModelHooks::Current().triggerHotspotEvent) h(*this, *spot, "STATECHANGE");
  }
  showStatePicture(*this, *spot, true);
  PAINTROOMAtMostOncePerPeriod();
}

void TheRoomModel::spotmove(int64_t roomId, int64_t spotId, int64_t nx, int64_t ny, bool keepCopy) {
  Globals::DebugLogCat(Globals::HOT,
                       "spotmove id=" + std::to_string(spotId) + " -> (" + std::to_string(nx) + "," +
                           std::to_string(ny) + ")",
                       fw::Color::RGB(0, 255, 0));
  if (roomId != ROOMINFOid) return;
  auto spot = RETURNdoorINDEX(spotId);
  if (!spot) return;
  if (keepCopy) spot->KeepCopyLoc(nx, ny);
  // Prepared at the old coordinates and again after the move, so the place left behind is redrawn
  // as well.
  spot->prepDraw(false);
  spot->x = nx;
  spot->y = ny;
  spot->doorPrep();
  spot->prepDraw(false);
  spot->moveWebViewer();
  PAINTROOMAtMostOncePerPeriod();
}

// The offsets arrive with py before px, the reverse of the order in KeepCopyPicLoc and spotmove. A
// negative stateIndex means the spot's current state.
void TheRoomModel::setpicloc(int64_t roomId, int64_t spotId, int64_t stateIndex, int64_t py, int64_t px,
                             bool keepCopy) {
  auto spot = RETURNdoorINDEX(spotId);
  if (roomId != ROOMINFOid || !spot) return;
  if (stateIndex < 0) stateIndex = spot->state;
  if (keepCopy) spot->KeepCopyPicLoc(stateIndex, px, py);
  auto st = spot->getStateInfo(stateIndex);
  if (!st) return;
  auto pic = RETURNdoorpicINDEX(*spot, stateIndex);
  spot->PictureDrawprep(pic, false);
  st->picX = px;
  st->picY = py;
  spot->PictureDrawprep(pic, true);
}

// Both events run each time, but only the answer to SELECT tells whether a script took the
// selection.
bool TheRoomModel::runscriptSELECT(DoorInfo& spot) {
  auto& run = RoomModelHooks::Current().triggerHotspotEvent;
  if (!run) return false;
  const bool ran = run(*this, spot, "SELECT");
  run(*this, spot, "MOUSEDOWN");
  return ran;
}

// Returns whether the selection was dealt with; false leaves it to the caller.
bool TheRoomModel::selectspot(const std::shared_ptr<DoorInfo>& spot) {
  if (!spot) return false;
  if (runscriptSELECT(*spot)) return true;
  switch (spot->type) {
  case DoorInfo::kPassage:
    if (spot->dest <= 0) return false;
    gotoroom(spot->dest, false);
    return true;
  case DoorInfo::kShutable:
  case DoorInfo::kLockable:
    // State 0 is the open door; any other state logs the locked message and sends nothing.
    if (spot->state == 0) {
      gotoroom(spot->dest, false);
      return true;
    }
    logmsg(Strings::sorrydoorlocked(), fw::Color::RGB(255, 0, 0));
    return false;
  case DoorInfo::kDeadBolt:
    // A dead bolt works on another spot, named by dest: it asks the server to unlock it when its
    // state is not 0 and to lock it when it is. The state is not altered here, and the selection
    // counts as handled even if that spot is not found.
    if (auto target = RETURNdoorINDEX(spot->dest)) {
      if (target->state != 0)
        netSendUnlockroom(ROOMINFOid, spot->dest);
      else
        netSendLockRoom(ROOMINFOid, spot->dest);
    }
    return true;
  default:
    return false;
  }
}

void TheRoomModel::EraseDoorHighlite() {
  // The whisper status is set again only when a highlight was really taken away.
  if (!highlitedoor) return;
  highlitedoor.reset();
  setWhisperStatus();
}

// Gives the text for entering through a passage, with the room's name once the list holds it.
// Until a list is there the text comes without a name, and the list is asked for once.
std::string TheRoomModel::ReturnRoomName(const std::shared_ptr<DoorInfo>& spot) {
  if (!spot || spot->dest == 0 || spot->type != DoorInfo::kPassage) return std::string();
  const std::string enter = Strings::clicktoenter();
  if (RoomlistDATA && !RoomlistDATA->IsNil() && RoomlistDATA->Size() > 0) {
    bool little = netLittleEndian();
    const fw::MemoryBlock& m = *RoomlistDATA;
    int64_t count = RoomWire::I32(m, 8, little);
    int64_t at = 12;
    // Each record needs its fixed part and its name inside the list; the walk stops at
    // the first one that does not fit.
    for (int64_t i = 0; i < count && RoomWire::Has(m, at, 9); ++i) {
      // A record holds the room id at 0, the name's length at 8 and the name from 9.
      int64_t len = RoomWire::U8(m, at + 8);
      if (!RoomWire::Has(m, at + 9, len)) break;
      if (RoomWire::I32(m, at, little) == spot->dest)
        return enter + " " + RoomText::FromServer(m.StringValue(at + 9, len), netTextEncoding());
      // Steps over 9 + len rounded up to a multiple of 4: a name of 3 bytes takes 12, one of 5
      // takes 5 - 1 + 12 = 16.
      at += len - (len & 3) + 12;
    }
    return enter;
  }
  if (!requestroomlistONCE) {
    netSendRoomListRequest();
    requestroomlistONCE = true;
  }
  return enter;
}
