/*
 * Keeps the record of a spot: its state pictures, its id within the room, copies of it, its
 * deletion, its background and its name. Code that paints or sends goes through room(), which
 * throws for a spot without a parentroom, while the queries that need a room answer 0 or false. A
 * new id is found by SetUniqueID and Exists among the spots of parentroom, so that pointer has to
 * be set first. The functions that keep the server copy hand their work to SpotCopies.
 */
#include "core/Globals.h"
#include "room/model/DoorInfo.h"

#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "room/model/PictureInfo.h"
#include "room/model/RoomViewState.h"
#include "room/dispatch/SpotCopies.h"
#include "room/model/TheRoomModel.h"

TheRoomModel& DoorInfo::room() const {
  if (!parentroom) throw fw::NilObjectException("the spot is in no room");
  return *parentroom;
}

void DoorInfo::AddStatePic(int64_t picId, int64_t px, int64_t py, bool isTemp) {
  stateInfos.push_back(std::make_shared<DoorStateInfo>(picId, px, py, isTemp));
}

void DoorInfo::InsertStatePic(int64_t picId, int64_t px, int64_t py, int64_t index, bool isTemp) {
  // An index equal to the size appends: with 3 states, 0 to 3 are valid here, but only 0 to 2 in
  // RemoveStatePic.
  if (index < 0 || index > int64_t(stateInfos.size())) throw fw::OutOfBoundsException("no such state");
  stateInfos.insert(stateInfos.begin() + index, std::make_shared<DoorStateInfo>(picId, px, py, isTemp));
}

void DoorInfo::RemoveStatePic(int64_t index) {
  if (index < 0 || index >= int64_t(stateInfos.size())) throw fw::OutOfBoundsException("no such state");
  stateInfos.erase(stateInfos.begin() + index);
}

void DoorInfo::removeTempStates() {
  // Goes from the last state down, so that a removal shifts only states already looked at.
  for (int64_t i = int64_t(stateInfos.size()) - 1; i >= 0; --i)
    if (stateInfos[size_t(i)]->temp) PictureInfo::RemovePicture(*this, i, false);
}

std::shared_ptr<DoorStateInfo> DoorInfo::getStateInfo(int64_t index) const {
  if (index < 0 || index >= int64_t(stateInfos.size())) return nullptr;
  return stateInfos[size_t(index)];
}

int64_t DoorInfo::NbrPics() const {
  if (!parentroom) return 0;
  int64_t n = 0;
  for (auto& s : stateInfos) {
    for (auto& p : parentroom->PICTURES) {
      if (p->id == s->picId) {
        ++n;
        // A state counts once even if the room lists its picture id twice; two states showing the
        // same picture count as two.
        break;
      }
    }
  }
  return n;
}

bool DoorInfo::PicIDexists(int64_t picId) const {
  for (auto& s : stateInfos)
    if (s->picId == picId) return true;
  return false;
}

std::shared_ptr<DoorInfo> DoorInfo::clone(bool newId) const {
  auto c = std::make_shared<DoorInfo>();
  c->parentroom = parentroom;
  c->dest = dest;
  c->flags = flags;
  c->name = name;
  c->refCon = refCon;
  c->script = script;
  c->state = state;
  c->type = type;
  c->drawlayer = drawlayer;
  c->pinLayer = pinLayer;
  c->x = newId ? x + 10 : x;
  c->y = newId ? y + 10 : y;
  // The new spot already has its placeholder at index 0, so the copy starts at 1; copying it too
  // would shift every coordinate by one.
  c->Points.insert(c->Points.end(), Points.begin() + (Points.empty() ? 0 : 1), Points.end());
  for (auto& s : stateInfos) c->stateInfos.push_back(s->Clone());
  c->id = id;
  if (newId) {
    // Takes the lowest free id: in a room holding 1, 2 and 4 the copy gets 3. Without a room it
    // stays 1.
    c->id = 1;
    c->SetUniqueID();
  }
  return c;
}

bool DoorInfo::Delete() {
  auto& alert = RoomModelHooks::Current().ShowStandardAlert;
  int64_t answer = alert ? alert(1, Strings::areyousuredeletedoor(), "", Strings::yes(), Strings::no(), "")
                         : Globals::ShowStandardAlert(nullptr, 1, Strings::areyousuredeletedoor(), "", Strings::yes(),
                                                      Strings::no(), "");
  // The question runs the loop: a room that arrived meanwhile may have taken the spot away.
  if (answer != 1 || !parentroom) return false;
  room().netSendSpotDelete(id);
  // True means that the deletion was sent; the room's list is not touched here.
  return true;
}

bool DoorInfo::Exists() const {
  if (!parentroom) return false;
  for (auto& d : parentroom->door)
    if (d.get() != this && d->id == id) return true;
  return false;
}

void DoorInfo::SetUniqueID() {
  if (!parentroom) return;
  while (Exists()) ++id;
}

std::string DoorInfo::DoorTypeText() const {
  static const char* const kNames[] = { "Normal", "Passage", "Shutable Door", "Lockable Door", "Dead Bolt", "Nav Area" };
  return type >= 0 && type <= 5 ? kNames[type] : "";
}

void DoorInfo::updateName(const std::string& newName) {
  // The copy is stored before the name changes. The name's area is then painted twice, since the
  // old and new names may cover different areas.
  storeCopy();
  int64_t l = 0, t = 0, w = 0, h = 0;
  nameRepaintRect(l, t, w, h);
  room().paintrect(l, t, w, h, false);
  name = newName;
  nameRepaintRect(l, t, w, h);
  room().paintrect(l, t, w, h, false);
}

void DoorInfo::setBackgroundColor(uint32_t argb) {
  brush = argb != 0;
  mMacGradientCache.reset();
  // Disowns a gradient still being painted, so that it cannot replace this background later.
  mGradientJob = 0;
  mMacGradientActive = false;
  mMacBackgroundARGB = int64_t(argb);
}

bool DoorInfo::DoorVisible(bool forPassage) {
  const RoomViewState& v = RoomViewState::Shared();
  if (forPassage && v.hasShowDoors && v.showDoors) return true;
  if (!v.operatorOn) return false;
  return v.authoring;
}

std::shared_ptr<DoorInfo>& DoorInfo::DoorCopy() {
  static std::shared_ptr<DoorInfo> clipboard;
  return clipboard;
}

// The saved copy is kept by the one implementation the dispatcher's merge uses too.
void DoorInfo::storeCopy() { SpotCopies::storeCopy(*this); }

void DoorInfo::KeepCopyLoc(int64_t nx, int64_t ny) { SpotCopies::KeepCopyLoc(*this, nx, ny); }

void DoorInfo::KeepCopyPicLoc(int64_t stateIndex, int64_t px, int64_t py) {
  SpotCopies::KeepCopyPicLoc(*this, stateIndex, px, py);
}

void DoorInfo::KeepCopyState(int64_t newState) { SpotCopies::KeepCopyState(*this, newState); }
