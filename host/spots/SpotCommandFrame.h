#pragma once
// What the spot and interface commands add to the host frame: the spot of an id in the
// running script's room, the two gates (authoring, the script kind owning the spot), the
// green debug line, and saturating sums for places taken as the script gives them.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/Globals.h"
#include "host/HostCommandFrame.h"
#include "room/model/DoorInfo.h"

namespace SpotFrame {

using namespace HostFrame;

// At most this many spots a script may add to one room, and corners to one outline: each
// ADDSPOT looks through every spot for a free id, so an endless loop of them would freeze
// the program.
constexpr int64_t kMaxTempSpots = 4096;
constexpr int64_t kMaxOutlinePoints = 4096;
// The corners of all the room's spots, its description's and its scripts' alike, which
// ADDSPOT and SETSPOTPOINTS keep within DoorInfo::kMaxRoomCorners. A few hundred spots of
// tens of corners hold some ten thousand. A spot that goes gives its corners back.
int64_t ScriptCorners(const TheRoom& room);
// Places and paddings scripts give are held within this, far past any room, so that the
// sums the drawing and the hit test make of them stay integers.
constexpr int64_t kMaxCoordinate = int64_t(1) << 24;
inline int64_t Coordinate(int64_t v) { return v < -kMaxCoordinate ? -kMaxCoordinate : v > kMaxCoordinate ? kMaxCoordinate : v; }

inline std::shared_ptr<DoorInfo> Spot(ZirnExecutionContext& ctx, int64_t id) {
  TheRoom* r = Room(ctx);
  return r ? r->RETURNdoorINDEX(id) : nullptr;
}
// The running script's kind owns the spot: room scripts own every spot, the user's none.
inline bool Owns(ZirnExecutionContext& ctx, const DoorInfo& spot) {
  KeldarController* kc = Controller(ctx);
  return kc && kc->isRoomScript() == spot.roomGenerated;
}
inline bool Authoring(ZirnExecutionContext& ctx) {
  TheRoom* r = Room(ctx);
  return r && r->isAuthoring();
}
inline void Log(int64_t category, const std::string& text) {
  Globals::DebugLogCat(category, text, fw::Color::RGB(0, 255, 0));
}
inline const char* TrueFalse(bool v) { return v ? "True" : "False"; }

inline int64_t SatAdd(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r))
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return r;
}
inline int64_t SatSub(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_sub_overflow(a, b, &r))
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return r;
}

// A gradient's picture is worked out pixel by pixel within one step: its bytes count as steps
// of the run, as copying does, each as several (a pixel costs more than a byte copied, a pixel
// of a path gradient some thirty times a linear one's). Else a script repeating the command,
// or reshaping a spot whose linear gradient is built again each time, would hold the loop
// for minutes within its step limit.
constexpr int64_t kLinearGradientPerByte = 4;
constexpr int64_t kPathGradientPerByte = 64;
void ChargeGradient(int64_t pixels, int64_t perByte);  // a picture of that many pixels to come

// An outline operand as the spot keeps it: each entry's integer value (a variable gives
// its value), after the reserved element. Odd counts and outlines past the cap raise; the
// entries read count as reading.
void OutlinePoints(const ZirnArray& outline, std::vector<int64_t>& points);

}  // namespace SpotFrame

namespace KeldarSpotCommands {
// ADDSPOT ... GETSPOTTEXTSIZE (host/spots/) and the interface commands (host/interface/).
void Register();
void RegisterCreate();
void RegisterOutline();
void RegisterLayers();
void RegisterStyle();
}  // namespace KeldarSpotCommands
