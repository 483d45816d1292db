// What the prop and avatar commands ask of the room: the own avatar's worn props, the
// room's loose props, its face, colour and name-tag decoration, and the avatars' display.
// Worn props always leave as one whole list through Setprops; loose-prop requests only
// send, and the room changes when the server answers.
#include <memory>
#include <string>
#include <vector>

#include "core/Pref.h"
#include "host/KeldarController.h"
#include "props/PropAnimHolds.h"
#include "props/PropBag.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropNameLoader.h"
#include "script/engine/ZirnMemory.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "script/engine/ZirnMemory.h"

namespace {

constexpr size_t kMaxWorn = 9;

// The bag entry named so (the last of that name), -1 when none or names are off. The lookup
// folds the case of every name from the last down to the match, and is charged so: a loop of
// lookups in a large bag would else hold the program for a minute within the step limit.
int64_t BagIndexOfName(const std::string& name) {
  const int64_t index = PropM::FindPropName(name);
  if (Pref::disableZirnPropNames) return index;
  const auto& names = PropM::PBCachePropNames;
  size_t bytes = name.size();
  for (size_t i = index < 0 ? 0 : size_t(index); i < names.size(); ++i) bytes += names[i].size();
  ZirnMemory::addReading(bytes, ZirnMemory::kCaseFolding);
  return index;
}
int64_t BagId(int64_t index) {
  PropBag& bag = PropM::Bag();
  return index >= 0 && index < bag.RecordCount() ? bag.RecordID(index) : 0;
}
uint32_t BagCrc(int64_t index) {
  PropBag& bag = PropM::Bag();
  return index >= 0 && index < bag.RecordCount() ? bag.RecordCRC(index) : 0;
}

}  // namespace

int64_t KeldarController::getPropIdByName(const std::string& name) { return BagId(BagIndexOfName(name)); }

void KeldarController::DONPROP(int64_t propId) {
  if (!parentroom) return;
  std::shared_ptr<UserInfo> me = parentroom->currentUser;
  if (!me || me->props.size() >= kMaxWorn) return;
  std::vector<int64_t> ids = me->toPropIds();
  ids.push_back(propId);
  parentroom->Setprops(ids, false);
}

void KeldarController::DONPROP(const std::string& name) {
  const int64_t index = BagIndexOfName(name);
  if (index >= 0) DONPROP(BagId(index));
}

void KeldarController::DOFFPROP() {
  if (!parentroom) return;
  std::shared_ptr<UserInfo> me = parentroom->currentUser;
  if (!me) return;
  std::vector<int64_t> ids = me->toPropIds();
  if (!ids.empty()) ids.pop_back();
  parentroom->Setprops(ids, false);
}

void KeldarController::REMOVEPROP(int64_t propId) {
  if (!parentroom) return;
  if (std::shared_ptr<UserInfo> me = parentroom->currentUser) me->RemoveProp(propId);
}

void KeldarController::REMOVEPROP(const std::string& name) {
  const int64_t index = BagIndexOfName(name);
  if (index >= 0) REMOVEPROP(BagId(index));
}

void KeldarController::NAKED() {
  if (parentroom) parentroom->Setprops({}, false);
}

void KeldarController::SETPROPS(std::vector<int64_t>& ids) {
  if (ids.size() > kMaxWorn) ids.resize(kMaxWorn);
  if (parentroom) parentroom->Setprops(ids, false);
}

int64_t KeldarController::TOPPROP() {
  if (!parentroom || !parentroom->currentUser || parentroom->currentUser->props.empty()) return 0;
  return parentroom->currentUser->props.back()->ID;
}

int64_t KeldarController::HASPROP(int64_t propId) {
  return parentroom && parentroom->currentUser && parentroom->currentUser->HasProp(propId) ? 1 : 0;
}

int64_t KeldarController::HASPROP(const std::string& name) {
  const int64_t index = BagIndexOfName(name);
  return index < 0 ? 0 : HASPROP(BagId(index));
}

int64_t KeldarController::NBRUSERPROPS() {
  return parentroom && parentroom->currentUser ? int64_t(parentroom->currentUser->props.size()) : 0;
}

int64_t KeldarController::USERPROP(int64_t position) {
  if (!parentroom || !parentroom->currentUser) return 0;
  const auto& props = parentroom->currentUser->props;
  if (position < 1 || position > int64_t(props.size())) return 0;
  return props[size_t(position - 1)]->ID;
}

// ---- loose props

void KeldarController::ADDLOOSEPROP(int64_t propId, int64_t x, int64_t y) {
  if (!parentroom) return;
  const int64_t index = PropM::FindBagProp(propId, 0);
  parentroom->PropDrop(x, y, propId, index >= 0 ? BagCrc(index) : 0);
}

void KeldarController::ADDLOOSEPROP(const std::string& name, int64_t x, int64_t y) {
  if (!parentroom) return;
  const int64_t index = BagIndexOfName(name);
  if (index >= 0) parentroom->PropDrop(x, y, BagId(index), BagCrc(index));
}

void KeldarController::DROPPROP(int64_t x, int64_t y) {
  if (!parentroom) return;
  std::shared_ptr<UserInfo> me = parentroom->currentUser;
  if (!me) return;
  if (!me->props.empty()) parentroom->PropDrop(x, y, me->props.back()->ID, 0);
  // The PROPDROPPED handlers have run: what is taken off is the top prop worn now.
  DOFFPROP();
}

void KeldarController::CLEARLOOSEPROPS() {
  if (parentroom) parentroom->sendPropDelete(-1);
}

void KeldarController::MOVELOOSEPROP(int64_t x, int64_t y, int64_t index) {
  if (parentroom && index >= 0) parentroom->sendPropMove(x, y, index);
}

void KeldarController::REMOVELOOSEPROP(int64_t index) {
  if (parentroom && index >= 0) parentroom->sendPropDelete(index);
}

int64_t KeldarController::NBRLOOSEPROPS() {
  return parentroom ? int64_t(parentroom->loosepropsid.size()) - 1 : 0;
}

int64_t KeldarController::LOOSEPROP(int64_t index) {
  if (index < 0 || index >= NBRLOOSEPROPS()) return 0;
  return parentroom->loosepropsid[size_t(index + 1)];
}

int64_t KeldarController::LOOSEPROPIDX(int64_t propId) {
  const int64_t n = NBRLOOSEPROPS();
  for (int64_t i = 0; i < n; ++i)
    if (parentroom->loosepropsid[size_t(i + 1)] == propId) return i;
  return 0;
}

int64_t KeldarController::LOOSEPROPX(int64_t index) {
  if (index < 0 || index >= NBRLOOSEPROPS()) return 0;
  return parentroom->loosepropsx[size_t(index + 1)];
}

int64_t KeldarController::LOOSEPROPY(int64_t index) {
  if (index < 0 || index >= NBRLOOSEPROPS()) return 0;
  return parentroom->loosepropsy[size_t(index + 1)];
}

void KeldarController::SHOWLOOSEPROPS() {
  for (int64_t i = NBRLOOSEPROPS() - 1; i >= 0; --i)
    LOGMSG(std::to_string(LOOSEPROP(i)) + " " + std::to_string(LOOSEPROPX(i)) + " " + std::to_string(LOOSEPROPY(i)) +
           " ADDLOOSEPROP");
}

// ---- the avatar's look

void KeldarController::SAVEAVATAR() {
  if (PropM::PropEditorInUse() || !parentroom) return;
  std::shared_ptr<UserInfo> me = parentroom->currentUser;
  if (!me) return;
  bool saved = false;
  // The window is redrawn when any prop was new to the category, not only the first worn.
  for (auto it = me->props.rbegin(); it != me->props.rend(); ++it)
    if (*it && PropM::PropBagSaveFav((*it)->ID, (*it)->CRC, true)) saved = true;
  if (saved) PropM::updatepropwindow();
}

void KeldarController::HIDEAVATARS() {
  if (!parentroom) return;
  parentroom->hideUsers = true;
  parentroom->PAINTROOMAtMostOncePerPeriod();
}

void KeldarController::SHOWAVATARS() {
  if (!parentroom) return;
  parentroom->hideUsers = false;
  parentroom->PAINTROOMAtMostOncePerPeriod();
}

// The change runs COLORCHANGE inside it; the colour is stored first, so a handler that sets
// the same colour again does nothing.
void KeldarController::SETCOLOR(int64_t colour) {
  if (!parentroom) return;
  std::shared_ptr<UserInfo> me = parentroom->currentUser;
  if (!me || colour < 0 || colour > 15 || colour == int64_t(me->facecolor)) return;
  ZirnMemory::addWork(ZirnMemory::kAvatarRedrawBytes);
  parentroom->sendFaceColor(colour);
  me->changeColor(colour);
}

void KeldarController::SETFACE(int64_t face) {
  if (!parentroom) return;
  std::shared_ptr<UserInfo> me = parentroom->currentUser;
  if (!me || face < 0 || face > 12 || face == int64_t(me->face)) return;
  ZirnMemory::addWork(ZirnMemory::kAvatarRedrawBytes);
  parentroom->sendFace(face);
  me->changeFace(face);
}

void KeldarController::SETDECO(int64_t decorationId) {
  if (!parentroom) return;
  parentroom->DecoWearFromScript(decorationId < 0 ? 0 : decorationId);
}
