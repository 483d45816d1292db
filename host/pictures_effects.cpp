// How one state of a spot shows its picture: opacity, brightness, contrast, saturation,
// blur, hue and angle, set from a script's whole numbers and read back on the same scale.
// The change is this client's alone; only a change to the shown state repaints (a turn
// where the picture was as well as where it is now).
#include <cmath>
#include <limits>
#include <type_traits>

#include "host/HostCommandFrame.h"
#include "host/PictureAddress.h"
#include "host/KeldarPictureCommands.h"
#include "room/model/DoorInfo.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"

using namespace HostFrame;

namespace {

// flush false only marks the area the shown picture covers; true also paints it soon.
void repaintIfShown(ZirnExecutionContext& ctx, const Addressed& a, bool flush) {
  if (a.index != a.spot->state) return;
  if (TheRoom* room = Room(ctx)) a.spot->PictureDrawprep(room->RETURNdoorpicINDEX(*a.spot, a.index), flush);
}

// value state spotid SETPIC...: the value converted, stored, and the shown state repainted.
// `always` stores and repaints an unchanged value too.
template <class Field, class Convert>
void setEffect(ZirnExecutionContext& ctx, Field DoorStateInfo::*field, Convert convert, bool always) {
  const int64_t spotId = PopInt(ctx);
  const int64_t state = PopInt(ctx);
  const int64_t value = PopInt(ctx);
  const Addressed a = Address(ctx, spotId, state);
  if (!a.state) return;
  const Field next = convert(value);
  if (!always && a.state.get()->*field == next) return;
  // A turn changes the area the picture covers: the area it leaves is marked too, so a
  // picture turned back leaves no corner behind.
  if constexpr (std::is_same_v<Field, int64_t>)
    if (field == &DoorStateInfo::macAngle) repaintIfShown(ctx, a, false);
  a.state.get()->*field = next;
  if constexpr (std::is_same_v<Field, float>)
    if (field == &DoorStateInfo::opacity) a.state->InvalidateMacOpacity();  // its cached copy is stale
  repaintIfShown(ctx, a, true);
}

float percent(int64_t v) { return float(double(v) / 100.0); }
float factor(int64_t v) { return float(1.0 + double(v) * 0.01); }

// The whole number nearest to v; a value beyond the integers gives the nearest end.
int64_t roundSaturated(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return int64_t(std::llround(v));
}

// state spotid GETPIC...: the stored value on the script's scale; 0 for nothing addressed.
template <class Read>
void getEffect(ZirnExecutionContext& ctx, Read read) {
  const int64_t spotId = PopInt(ctx);
  const int64_t state = PopInt(ctx);
  const Addressed a = Address(ctx, spotId, state);
  PushInt(ctx, a.state ? read(*a.state) : 0);
}

const HostCommandRow kRows[] = {
    {"SETPICOPACITYCommand",
     [](ZirnExecutionContext& c) {
       setEffect(c, &DoorStateInfo::opacity, [](int64_t v) { return std::min(percent(v), 1.0f); }, false);
     }},
    {"SETPICBRIGHTNESSCommand", [](ZirnExecutionContext& c) { setEffect(c, &DoorStateInfo::brightness, percent, false); }},
    {"SETPICCONSTRASTCommand", [](ZirnExecutionContext& c) { setEffect(c, &DoorStateInfo::contrast, factor, false); }},
    {"SETPICSATURATIONCommand", [](ZirnExecutionContext& c) { setEffect(c, &DoorStateInfo::saturation, factor, false); }},
    {"SETPICBLURCommand",
     [](ZirnExecutionContext& c) {
       setEffect(c, &DoorStateInfo::blur, [](int64_t v) { return float(double(v) * 0.1); }, true);
     }},
    {"SETPICHUECommand", [](ZirnExecutionContext& c) { setEffect(c, &DoorStateInfo::hue, [](int64_t v) { return v; }, true); }},
    {"SETPICANGLECommand",
     [](ZirnExecutionContext& c) { setEffect(c, &DoorStateInfo::macAngle, [](int64_t v) { return v; }, true); }},
    {"GETPICOPACITYCommand",
     [](ZirnExecutionContext& c) { getEffect(c, [](const DoorStateInfo& s) { return roundSaturated(double(s.opacity) * 100.0); }); }},
    {"GETPICBRIGHTNESSCommand",
     [](ZirnExecutionContext& c) {
       getEffect(c, [](const DoorStateInfo& s) { return roundSaturated(double(s.brightness) * 100.0); });
     }},
    {"GETPICCONSTRASTCommand",
     [](ZirnExecutionContext& c) {
       getEffect(c, [](const DoorStateInfo& s) { return roundSaturated((double(s.contrast) - 1.0) / 0.01); });
     }},
    {"GETPICSATURATIONCommand",
     [](ZirnExecutionContext& c) {
       getEffect(c, [](const DoorStateInfo& s) { return roundSaturated((double(s.saturation) - 1.0) / 0.01); });
     }},
    {"GETPICANGLECommand", [](ZirnExecutionContext& c) { getEffect(c, [](const DoorStateInfo& s) { return s.macAngle; }); }},
};

}  // namespace

void KeldarPictureCommands::RegisterEffectCommands() { HostFrame::Register(kRows); }
