// Spot pins: a spot pinned below (negative pin) or above (positive) keeps its group in the
// local spot list whatever order a room description brings. Client state only; never
// applied while the room is being authored.
#include "room/TheRoom.h"

namespace {
// 0 pinned below, 1 not pinned, 2 pinned above; without branches, as the paint path asks.
int rank(const DoorInfo& d) { return 1 + (d.pinLayer > 0) - (d.pinLayer < 0); }
}  // namespace

void TheRoom::SetSpotPin(const std::shared_ptr<DoorInfo>& spot, int64_t pin) {
  if (!spot) return;
  spot->pinLayer = static_cast<int8_t>(static_cast<uint8_t>(pin & 0xFF));
  ApplyDoorPins();
  spot->prepDraw(false);
  PAINTnow();
}

void TheRoom::ApplyDoorPins() {
  bool pinned = false;
  for (const auto& d : door)
    if (d && d->pinLayer != 0) {
      pinned = true;
      break;
    }
  mHasPinnedDoors = pinned;
  if (!pinned) return;
  // A stable partition: bottom, middle (and empty entries), top.
  std::vector<std::shared_ptr<DoorInfo>> sorted;
  sorted.reserve(door.size());
  for (int r = 0; r < 3; ++r)
    for (const auto& d : door)
      if ((d ? rank(*d) : 1) == r) sorted.push_back(d);
  door.swap(sorted);
}

bool TheRoom::DoorPinsOutOfOrder() const {
  int previous = -1;
  for (const auto& d : door) {
    if (!d) continue;
    const int r = rank(*d);
    if (r < previous) return true;
    previous = r;
  }
  return false;
}
