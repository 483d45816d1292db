#pragma once
// What the spot authoring files share: the hooks in force, the selection, the room's clock
// and the refusal test of values the room description stores in 16 bits.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "room/input/RoomInputSupport.h"

class TheRoom;
class DoorInfo;

namespace Authoring {

inline RoomInputHooks& Hooks() { return RoomInputHooks::Current(); }
inline int64_t Selected() { return RoomViewState::Shared().authoringSpot; }
inline bool Fits16(int64_t v) { return v >= -32768 && v <= 32767; }
// The bounding box of a spot's corners (Points from index 1); false without a corner.
bool CornerBox(const std::vector<int64_t>& points, int64_t& minX, int64_t& minY, int64_t& maxX, int64_t& maxY);
// After a pop-up or modal window's nested loop: the spot, found again by id, while the
// room lives and is still the shown one; nil otherwise.
std::shared_ptr<DoorInfo> SpotAfterLoop(const TheRoom& room, const std::shared_ptr<DoorInfo>& spot, int64_t spotId);
bool StillShown(const TheRoom& room);
// Writes a room save at once, also before log-on; false when it cannot go out: no
// connection, or more left unsent than the connection keeps (its Write drops it and logs).
bool WriteSave(TheRoom& room, const std::string& save);
// A new-spot request is dropped when its answer has not come within this time.
constexpr double kNewSpotWaitUs = 30e6;

}  // namespace Authoring
