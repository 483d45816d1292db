// The layout helper's undo of its own spot changes: the state texts, the stack, and the
// window's push, keep and undo.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/base/String.h"
#include "platform/gui/Screen.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomViewState.h"
#include "windows/layouthelper/LayoutHelper.h"
#include "windows/layouthelper/LayoutUndo.h"

namespace LayoutUndo {

// Place, colon, then the corner coordinates from index 1: "10,20:0,0,30,0,30,40". It serves both
// to compare a spot before and after a change and, through ParseDoorState, to restore it.
std::string DoorState(const DoorInfo& spot) {
  std::string text = std::to_string(spot.x) + "," + std::to_string(spot.y) + ":";
  for (size_t i = 1; i < spot.Points.size(); ++i) {
    if (i > 1) text += ",";
    text += std::to_string(spot.Points[i]);
  }
  return text;
}

namespace {
// A piece as a number cut toward zero; no number is 0.
int64_t numberOf(const std::string& piece) {
  const std::string t = fw::String::Trim(piece);
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // strtod leaves end at the start when it read nothing. Infinity and NaN are refused too, since
  // they have no integer value.
  if (end == t.c_str() || !std::isfinite(v)) return 0;
  // The limits lie just inside the range of int64_t, because converting a double beyond it is
  // undefined. "-3.7" becomes -3.
  return int64_t(std::clamp(std::trunc(v), -9.2e18, 9.2e18));
}
}  // namespace

// The reverse of DoorState. The outline here starts at index 0, without the unused first slot of
// Points, and stays empty for a spot without corners.
std::optional<Restore> ParseDoorState(std::string_view text) {
  const auto parts = fw::String::Split(text, ":", true);
  if (parts.size() != 2) return std::nullopt;
  const auto place = fw::String::Split(parts[0], ",", true);
  if (place.size() != 2) return std::nullopt;
  Restore r {numberOf(place[0]), numberOf(place[1]), {}};
  if (!parts[1].empty())
    for (const auto& p : fw::String::Split(parts[1], ",", true)) r.outline.push_back(numberOf(p));
  return r;
}

// The newest entry is at the back; beyond kDepth the oldest is dropped.
void Stack::Push(const std::shared_ptr<TheRoom>& room, int64_t roomId, int64_t spotId, std::string state) {
  entries_.push_back({room, roomId, spotId, std::move(state)});
  if (entries_.size() > kDepth) entries_.erase(entries_.begin());
}

void Stack::Pop() {
  if (!entries_.empty()) entries_.pop_back();
}

// The second half of each push: once the action is over, the newest entry stays only if the spot
// still exists and its state differs. Otherwise an undo would have nothing to do.
void Stack::KeepIfChanged(const DoorInfo* spotNow) {
  if (entries_.empty()) return;
  if (!spotNow || DoorState(*spotNow) == entries_.back().state) Pop();
}

// Only the newest entry is examined. The room is held weakly, so a destroyed one fails the lock,
// and the id must match too, in case the same object now shows another room.
bool Stack::Ready(const TheRoom* room, int64_t roomIdNow, bool authoring) const {
  if (!room || entries_.empty() || !authoring) return false;
  const auto& e = entries_.back();
  const auto held = e.room.lock();
  return held && held.get() == room && e.roomId == roomIdNow;
}

// The static string gives the reference something to point to when the stack is empty. Otherwise
// it refers into the newest entry and must not be used after a Push or Pop.
const std::string& Stack::NewestState() const {
  static const std::string none;
  return entries_.empty() ? none : entries_.back().state;
}

}  // namespace LayoutUndo

// ---- the window's undo

void LayoutHelper::PushUndo(const std::shared_ptr<TheRoom>& room, const DoorInfo& spot) {
  mUndo.Push(room, room->ROOMINFOid, spot.id, LayoutUndo::DoorState(spot));
}

void LayoutHelper::KeepUndoIfChanged(const TheRoom& room, int64_t spotId) {
  // A negative index means the spot is gone, and the null passed on makes the stack drop the
  // entry.
  const int64_t index = DoorIndexOf(&room, spotId);
  mUndo.KeepIfChanged(index < 0 ? nullptr : room.door[size_t(index)].get());
}

bool LayoutHelper::UndoReady(const TheRoom* room) const {
  return room && mUndo.Ready(room, room->ROOMINFOid, RoomViewState::Shared().authoring);
}

void LayoutHelper::btnUndo_Action() {
  auto room = RoomNow();
  if (!UndoReady(room.get())) {
    fw::Beep();
    return;
  }
  // Spot and state are read before Pop, which destroys the entry they come from. The entry is used
  // up even if the restore then fails, so the next undo goes one step further back.
  const int64_t spotId = mUndo.NewestSpot();
  const auto restore = LayoutUndo::ParseDoorState(mUndo.NewestState());
  mUndo.Pop();
  if (!restore) return;
  if (!room->LayoutRestoreDoor(spotId, restore->outline, restore->x, restore->y)) fw::Beep();
  // As after the other actions, the emptied key has the box fields show the restored place.
  mLastBox.clear();
  UpdateInfo();
}
