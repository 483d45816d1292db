#pragma once
// Switches that "~xt" chat commands throw in the interface above the room, installed by
// that layer at start-up; unset, the command has nothing to switch.
#include <functional>

namespace ChatSwitches {
// "~xt tabpaint": the next paint of a connection tab fails once as out of memory.
inline std::function<void()> SimulateTabPaintFailure;
}  // namespace ChatSwitches
