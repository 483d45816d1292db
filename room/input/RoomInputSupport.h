#pragma once
// Small helpers the room input files share: the one clock seam, the keyboard as it is
// now, canvas-to-room conversion and the hooks in force.
#include <cstdint>

#include "core/GlobalsHelpers.h"
#include "platform/gui/Keyboard.h"
#include "platform/loop/Loop.h"
#include "room/input/RoomInputHooks.h"
#include "room/model/RoomModelHooks.h"
#include "room/model/RoomViewState.h"
#include "room/model/RoomZoom.h"

namespace RoomInput {

inline double NowUs() {
  auto& clock = RoomModelHooks::Current().Microseconds;
  return clock ? clock() : fw::Microseconds();
}
inline bool KeyHeld(int64_t code) {
  return Globals::AsyncKeyDown ? Globals::AsyncKeyDown(code) : fw::Keyboard::AsyncKeyDown(code);
}
inline bool AltHeld() { return KeyHeld(fw::Keyboard::kOption) || KeyHeld(fw::Keyboard::kRightOption); }
inline bool ControlHeld() { return KeyHeld(fw::Keyboard::kControl) || KeyHeld(fw::Keyboard::kRightControl); }
inline int64_t ToRoom(int64_t v, float zoom) { return RoomZoom::CanvasToRoom(double(v), double(zoom)); }
inline RoomInputHooks& Hooks() { return RoomInputHooks::Current(); }
// The modes and records the menu bar's items stand for.
inline const RoomViewState& View() { return RoomViewState::Shared(); }

// The colour of the room log's refusal lines: blue.
constexpr uint32_t kRefusalBlue = 255;

}  // namespace RoomInput
