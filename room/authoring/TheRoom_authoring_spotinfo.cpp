// The authoring window's spot page, filled from one spot of the room (the window itself
// lays it out); a second call while it is open for a spot closes it.
#include "room/TheRoom.h"
#include "room/authoring/AuthoringSupport.h"

using namespace Authoring;

namespace {
// The option boxes in the page's order, and the picture layer bits in the order tested.
constexpr int64_t kOptionFlags[7] = {2, 8, 16, 32, 128, 256, 512};
constexpr struct {
  int64_t flag, row;
} kLayerRows[] = {{4, 2}, {64, 1}, {1, 3}};
}  // namespace

SpotInfoPage TheRoom::SpotInfoFor(int64_t index, bool script, bool pictures) const {
  SpotInfoPage page;
  if (index < 0 || index >= int64_t(door.size()) || !door[size_t(index)]) return page;
  const DoorInfo& d = *door[size_t(index)];
  page.doorindex = index;
  page.doorid = std::to_string(d.id);
  page.doordest = std::to_string(d.dest);
  page.doorname = d.name;
  // The type popup clamps its row to its six rows (-1: none selected).
  page.doorType = d.type < 0 ? -1 : std::min<int64_t>(d.type, 5);
  page.state = std::to_string(d.state);
  page.points = std::to_string((int64_t(d.Points.size()) - 1) / 2);
  for (size_t i = 0; i < 7; ++i) page.options[i] = (d.flags & kOptionFlags[i]) != 0;
  for (const auto& l : kLayerRows)
    if (d.flags & l.flag) {
      page.imageLayerRow = l.row;
      break;
    }
  page.deadBolt = d.type == DoorInfo::kDeadBolt;
  if (script) page.page = 3, page.width = 700, page.height = 500;
  else if (pictures) page.page = 2, page.width = page.height = 0;
  return page;
}

void TheRoom::opendoorinfo(int64_t index, bool script, bool pictures) {
  if (index < 0 || index >= int64_t(door.size()) || !door[size_t(index)]) return;
  auto& h = Hooks();
  if (RoomViewState::Shared().spotInfoOpen) {
    h.CloseSpotInfo();
    SetEditModePaused(false);  // as the window's own close does
    return;
  }
  SetEditModePaused(true);
  h.ShowSpotInfo(*this, SpotInfoFor(index, script, pictures));
}
