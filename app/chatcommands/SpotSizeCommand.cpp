// "~doorsize": a spot's size and top-left corner, or its outline scaled, squared up or
// replaced in a new box, committed through the room's one spot commit.
#include <cmath>
#include <vector>

#include "app/chatcommands/Handlers.h"
#include "app/chatcommands/SpotArgs.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "room/authoring/AuthoringSupport.h"
#include "room/authoring/DoorShapes.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomViewState.h"

namespace ChatCommands {

// Finds a spot, measures the box round its corners and either reports its size or commits a
// resized outline. SpotSize parses the words, gets the spot from AuthoredSpot and the box from
// BoxOf, then picks one of three ways to build the new corners. Corners are offsets from the
// spot's position, so a room coordinate is the position plus the offset. The lookup, box, suffix
// and author mode helpers also serve the spot shape command.
std::shared_ptr<DoorInfo> AuthoredSpot(TheRoom& room, int64_t id) {
  auto spot = room.RETURNdoorINDEX(id);
  return spot && !spot->temp ? spot : nullptr;
}

SpotBox BoxOf(const DoorInfo& spot) {
  SpotBox b;
  b.hasPoints = Authoring::CornerBox(spot.Points, b.minX, b.minY, b.maxX, b.maxY);
  // Whatever CornerBox left in the four values is dropped on failure, so callers see a box of
  // zeros.
  if (!b.hasPoints) b = SpotBox {};
  return b;
}

std::string NameSuffix(const DoorInfo& spot) { return spot.name.empty() ? "" : " (" + spot.name + ")"; }

// The main window's author mode, as moving a spot by hand reads it.
bool AuthorModeOn() { return RoomViewState::Shared().authoring; }

End SpotSize(Command& c) {
  static const std::string kUsage =
      "Usage: ~doorsize <spot id> <width> <height> [<left> <top>] [regular]   (~doorsize <spot id> shows its size; "
      "~doorsize <spot id> regular puts its corners in order)";
  std::vector<int64_t> n;
  bool regular = false;
  for (const auto& piece : fw::String::Split(fw::String::Trim(c.rest), " ")) {
    const std::string p = fw::String::Trim(piece);
    if (p == "regular") regular = true;
    else if (!p.empty()) n.push_back(fw::String::ToInteger(p));
  }
  // The valid counts are 1 for the id alone, 3 with width and height, and 5 with left and top as
  // well. "regular" is not counted and may stand anywhere.
  if (n.size() != 1 && n.size() != 3 && n.size() != 5) {
    c.log(kUsage, kBlue);
    return End::Common;
  }
  auto spot = AuthoredSpot(c.room, n[0]);
  if (!spot) {
    c.log("~doorsize: this room has no spot " + std::to_string(n[0]) + " (spots made by a script do not count).", kRed);
    return End::Common;
  }
  const SpotBox box = BoxOf(*spot);
  if (!box.hasPoints) {
    c.log("~doorsize: spot " + std::to_string(n[0]) + " has no points.", kRed);
    return End::Common;
  }
  const std::string suffix = NameSuffix(*spot);
  const int64_t w = n.size() >= 3 ? n[1] : box.Width(), h = n.size() >= 3 ? n[2] : box.Height();
  // Turns a spot position into the room coordinate of the box's corner: x 200 with minX -30 is
  // shown as 170.
  auto at = [&](int64_t x, int64_t y) {
    return ", top-left at " + std::to_string(x + box.minX) + "," + std::to_string(y + box.minY) + ".";
  };
  // The plain query is answered before the author mode check, because it changes nothing.
  if (n.size() == 1 && !regular) {
    c.log("Spot " + std::to_string(spot->id) + suffix + ": " + std::to_string(box.Width()) + " x " +
              std::to_string(box.Height()) + at(spot->x, spot->y),
          kBlue);
    return End::Common;
  }
  if (!AuthorModeOn()) {
    c.log("~doorsize: turn on author mode first (the same as moving a spot by hand).", kRed);
    return End::Common;
  }
  if (w < 4 || w > 5000 || h < 4 || h > 5000) {
    c.log("~doorsize: width and height go from 4 to 5000.", kRed);
    return End::Common;
  }

  std::vector<int64_t> corners;
  const auto& p = spot->Points;
  // The first entry of Points is not a coordinate; the pairs start at index 1. Nine entries
  // therefore make (9 - 1) / 2 = 4 corners.
  const int64_t count = (int64_t(p.size()) - 1) / 2;
  if (regular) {
    const auto shape = DoorShapes::Regular(count, w, h);
    for (size_t i = 0; i + 1 < shape.size(); i += 2) {
      corners.push_back(shape[i] + box.minX);
      corners.push_back(shape[i + 1] + box.minY);
    }
  } else if (box.Width() == 0 || box.Height() == 0) {
    // A box with no width or no height cannot be scaled, as the formula below would divide by
    // zero. A rectangle of the new size, anchored at the old minimum corner, takes its place.
    corners = {box.minX, box.minY, box.minX + w, box.minY, box.minX + w, box.minY + h, box.minX, box.minY + h};
  } else {
    // Each corner keeps its relative place in the box, and the left and top edges stay put. With
    // minX -20, old width 40 and new width 80, X = 10 becomes -20 + 30 * 80 / 40 = 40.
    for (int64_t k = 1; k <= count; ++k) {
      const int64_t X = p[size_t(2 * k - 1)], Y = p[size_t(2 * k)];
      corners.push_back(box.minX + std::llround(double((X - box.minX) * w) / double(box.Width())));
      corners.push_back(box.minY + std::llround(double((Y - box.minY) * h) / double(box.Height())));
    }
  }
  // Without a typed position the spot stays where it is. A typed one is a room coordinate, so the
  // box offset is taken off first.
  const int64_t x = n.size() == 5 ? n[3] - box.minX : spot->x;
  const int64_t y = n.size() == 5 ? n[4] - box.minY : spot->y;
  if (c.room.SaveDoorShape(*spot, corners, x, y))
    c.log("Spot " + std::to_string(spot->id) + suffix + " is now " + std::to_string(w) + " x " + std::to_string(h) +
              at(spot->x, spot->y),
          kGreen);
  return End::Common;
}

}  // namespace ChatCommands
