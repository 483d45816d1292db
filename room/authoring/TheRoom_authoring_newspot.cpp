// New spots: the client asks the server for one ('opSn') and leaves behind what is to be
// done with it (centred, or given an outline) when the server's room save brings it.
#include "room/TheRoom.h"
#include "room/authoring/AuthoringSupport.h"

using namespace Authoring;

namespace {
// The request goes out only where authoring mode can be switched on: with the Operator
// menu out of the bar the operations change and send nothing.
bool armRequest(TheRoom& room) {
  if (!Hooks().SetAuthoring(true)) return false;
  room.pendingKnownIds.clear();
  for (const auto& d : room.door)
    if (d) room.pendingKnownIds.push_back(d->id);
  room.pendingArmedUs = RoomInput::NowUs();
  return true;
}
}  // namespace

void TheRoom::AuthorNewSpot() {
  if (!armRequest(*this)) return;
  pendingShapeArmed = false;
  pendingCenterArmed = true;
  sendNewSpot();
  newdooradded = true;
}

void TheRoom::AuthorNewShapedSpot(const std::vector<int64_t>& points) {
  if (!armRequest(*this)) return;
  pendingShapePts = points;
  pendingShapeAt = false;
  sendNewSpot();
  newdooradded = true;
  pendingShapeArmed = true;
  pendingCenterArmed = false;
}

void TheRoom::AuthorNewSpotFromPins(const std::vector<int64_t>& points) {
  if (points.size() < 6) return;
  AuthorNewShapedSpot(points);
  if (pendingShapeArmed) pendingShapeAt = true;
}

void TheRoom::NewSpotArrived() {
  if (!newdooradded) return;
  // A request whose answer never came is dropped: a later save is someone else's.
  if (RoomInput::NowUs() - pendingArmedUs > kNewSpotWaitUs) {
    newdooradded = pendingShapeArmed = pendingCenterArmed = false;
    return;
  }
  // The answer is a save whose last spot was not in the room when the request went out;
  // any other save (another operator's) leaves the request waiting.
  if (door.empty() || !door.back()) return;
  auto spot = door.back();
  if (std::find(pendingKnownIds.begin(), pendingKnownIds.end(), spot->id) != pendingKnownIds.end()) return;
  newdooradded = false;
  spot->ReCenterDoor();
  if (pendingShapeArmed) {
    pendingShapeArmed = false;
    pendingShapeDoorID = spot->id;
    later(1, [this] { ApplyPendingShape(); });
  } else if (pendingCenterArmed) {
    pendingCenterArmed = false;
    pendingShapeDoorID = spot->id;
    later(1, [this] { ApplyPendingCenter(); });
  }
}
