// What is done with a new spot once the server's room save brought it: centred in the
// room, or given the pending outline (centred, or exactly on the layout pins). Both run
// from a call-later after the reader and find the spot anew by id.
#include <algorithm>

#include "room/TheRoom.h"
#include "room/authoring/AuthoringSupport.h"
#include "room/model/RoomModelHooks.h"

using namespace Authoring;

// Points holds one leading value and then x,y pairs, so corners start at index 1: {0, 10,20,
// 50,60} gives the box 10,20 to 50,60. Without a full pair the result is false and the four
// outputs stay unset, so callers must test it before reading them.
bool Authoring::CornerBox(const std::vector<int64_t>& p, int64_t& minX, int64_t& minY, int64_t& maxX, int64_t& maxY) {
  if (int64_t(p.size()) - 1 < 2) return false;
  minX = maxX = p[1];
  minY = maxY = p[2];
  for (size_t j = 1; j + 1 < p.size(); j += 2) {
    minX = std::min(minX, p[j]), maxX = std::max(maxX, p[j]);
    minY = std::min(minY, p[j + 1]), maxY = std::max(maxY, p[j + 1]);
  }
  return true;
}

// With no IsShownRoom hook set, a room that is not destroyed counts as shown.
bool Authoring::StillShown(const TheRoom& room) {
  const auto& shown = RoomModelHooks::Current().IsShownRoom;
  return !room.mDestroyed && (!shown || shown(room));
}

// A nested event loop can replace the room's spots, so the old pointer counts only while it is
// still in the list; otherwise the id finds the present object. Callers must handle null.
std::shared_ptr<DoorInfo> Authoring::SpotAfterLoop(const TheRoom& room, const std::shared_ptr<DoorInfo>& spot,
                                                   int64_t spotId) {
  if (!StillShown(room)) return nullptr;
  if (std::find(room.door.begin(), room.door.end(), spot) != room.door.end()) return spot;
  return room.RETURNdoorINDEX(spotId);
}

namespace {
int64_t indexOf(const TheRoom& room, const std::shared_ptr<DoorInfo>& spot) {
  const auto it = std::find(room.door.begin(), room.door.end(), spot);
  return it == room.door.end() ? -1 : int64_t(it - room.door.begin());
}
bool background(const TheRoom& room, int64_t& w, int64_t& h) {
  if (!room.CurrentBG) return false;
  w = room.CurrentBG->Width();
  h = room.CurrentBG->Height();
  return w >= 1 && h >= 1;
}
}  // namespace

// The pending id is cleared before any check, so a request is used up even when the spot is gone,
// temporary or without corners, or the room has no background.
void TheRoom::ApplyPendingCenter() {
  auto spot = RETURNdoorINDEX(pendingShapeDoorID);
  pendingShapeDoorID = -1;
  int64_t minX, minY, maxX, maxY, W, H;
  if (!spot || spot->temp || !CornerBox(spot->Points, minX, minY, maxX, maxY) || !background(*this, W, H)) return;
  // Corners are offsets from the spot's x,y. A box from 0,0 to 100,60 in an 800 x 600 room has its
  // middle at 50,30: the spot moves to 400,300 and its corners then run from -50,-30 to 50,30.
  const int64_t cx = (minX + maxX) / 2, cy = (minY + maxY) / 2, rx = W / 2, ry = H / 2;
  Hooks().SetAuthoringSpot(indexOf(*this, spot));
  // An already centred spot is only repainted, which spares a save of the whole room.
  if (spot->x == rx && spot->y == ry && cx == 0 && cy == 0) {
    PAINTnow();
    return;
  }
  std::vector<int64_t> corners;
  for (size_t j = 1; j + 1 < spot->Points.size(); j += 2) {
    corners.push_back(spot->Points[j] - cx);
    corners.push_back(spot->Points[j + 1] - cy);
  }
  SaveDoorShape(*spot, corners, rx, ry);
  PAINTnow();
}

void TheRoom::ApplyPendingShape() {
  auto spot = RETURNdoorINDEX(pendingShapeDoorID);
  pendingShapeDoorID = -1;
  const bool atPins = pendingShapeAt;
  // Cleared ahead of the early return, so a later outline does not inherit the pin placement.
  pendingShapeAt = false;
  if (!spot || spot->temp || pendingShapePts.size() < 6) return;
  const auto& pts = pendingShapePts;
  std::vector<int64_t> corners;
  int64_t x = spot->x, y = spot->y;
  if (atPins) {
    int64_t minX = pts[0], maxX = pts[0], minY = pts[1], maxY = pts[1];
    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
      minX = std::min(minX, pts[i]), maxX = std::max(maxX, pts[i]);
      minY = std::min(minY, pts[i + 1]), maxY = std::max(maxY, pts[i + 1]);
    }
    // Pins are room coordinates. Pins 100,100, 300,100 and 200,200 put the spot at 200,150 with
    // the corners -100,-50, 100,-50 and 0,50, which land exactly on the pins again.
    x = (minX + maxX) / 2;
    y = (minY + maxY) / 2;
    for (size_t j = 0; j + 1 < pts.size(); j += 2) {
      corners.push_back(pts[j] - x);
      corners.push_back(pts[j + 1] - y);
    }
  } else {
    int64_t mx = 0, my = 0;
    // Only the maxima are taken, so this outline is centred as a box that starts at 0,0.
    for (size_t i = 0; i + 1 < pts.size(); i += 2) mx = std::max(mx, pts[i]), my = std::max(my, pts[i + 1]);
    for (size_t j = 0; j + 1 < pts.size(); j += 2) {
      corners.push_back(pts[j] - mx / 2);
      corners.push_back(pts[j + 1] - my / 2);
    }
    // Without a usable background the spot keeps the place it arrived with.
    if (int64_t W, H; background(*this, W, H)) x = W / 2, y = H / 2;
  }
  // pts refers to this same vector, so it may be emptied only after the corners are built.
  pendingShapePts.clear();
  SaveDoorShape(*spot, corners, x, y);
  Hooks().SetAuthoringSpot(indexOf(*this, spot));
  PAINTnow();
}
