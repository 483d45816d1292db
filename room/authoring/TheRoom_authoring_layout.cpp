// The layout helper's side of the room: its two repaint requests and its pin edits (a
// spot's corners set on the pins, and the undo of such an edit).
#include "room/TheRoom.h"
#include "room/authoring/AuthoringSupport.h"

using namespace Authoring;

namespace {
constexpr uint32_t kDoneGreen = 0x00CC00;
}

void TheRoom::LayoutPinDirty(int64_t x, int64_t y) {
  // A fixed box for the rings, the cross and the widest label; the caller repaints.
  if (CurrentBG) paintrect(x - 14, y - 14, 210, 50, false);
}

void TheRoom::LayoutRepaintAll() {
  if (error || !CurrentBG) return;
  ClearPaintRects();
  PAINTROOM();
}

bool TheRoom::LayoutSetCorners(const std::shared_ptr<DoorInfo>& spot, const std::vector<int64_t>& pins) {
  if (!spot || spot->temp || pins.size() < 6) return false;
  std::vector<int64_t> corners;
  for (size_t i = 0; i + 1 < pins.size(); i += 2) {
    corners.push_back(pins[i] - spot->x);
    corners.push_back(pins[i + 1] - spot->y);
  }
  if (!SaveDoorShape(*spot, corners, spot->x, spot->y)) return false;
  std::string line = "Spot " + std::to_string(spot->id);
  if (!spot->name.empty()) line += " (" + spot->name + ")";
  line += " now has the " + std::to_string(pins.size() / 2) + " corners of the pins.";
  logLine(line, kDoneGreen);
  return true;
}

bool TheRoom::LayoutRestoreDoor(int64_t spotId, const std::vector<int64_t>& corners, int64_t x, int64_t y) {
  auto spot = RETURNdoorINDEX(spotId);
  if (!spot || spot->temp || corners.size() < 6) return false;
  if (!SaveDoorShape(*spot, corners, x, y)) return false;
  logLine("Spot " + std::to_string(spotId) + " is back as it was.", kDoneGreen);
  return true;
}
