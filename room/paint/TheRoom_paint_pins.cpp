// Spot pins: a spot pinned to the bottom or the top of the room's drawing order keeps that
// place whatever order the server's room description brings. Pins are this client's own.
#include <algorithm>

#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"
#include "room/model/RoomViewState.h"

namespace {
// 0 pinned below, 1 not pinned, 2 pinned above; only the sign counts.
int rank(const DoorInfo& spot) { return spot.pinLayer < 0 ? 0 : spot.pinLayer > 0 ? 2 : 1; }
}  // namespace

void TheRoom::ApplyDoorPins() {
  std::vector<std::shared_ptr<DoorInfo>> bottom, middle, top;
  for (const auto& spot : door) {
    const int r = spot ? rank(*spot) : 1;
    (r == 0 ? bottom : r == 2 ? top : middle).push_back(spot);
  }
  mHasPinnedDoors = !bottom.empty() || !top.empty();
  if (!mHasPinnedDoors) return;
  door = std::move(bottom);
  door.insert(door.end(), middle.begin(), middle.end());
  door.insert(door.end(), top.begin(), top.end());
}

bool TheRoom::DoorPinsOutOfOrder() const {
  int last = 0;
  for (const auto& spot : door) {
    if (!spot) continue;
    const int r = rank(*spot);
    if (r < last) return true;
    last = r;
  }
  return false;
}

bool TheRoom::isAuthoring() const {
  auto& shown = RoomModelHooks::Current().IsShownRoom;
  return shown && shown(*this) && RoomViewState::Shared().authoring;
}
