#pragma once
// The pointer's state at the moment of the call, in screen coordinates.
#include <cstdint>

namespace fw::Mouse {
int64_t X();
int64_t Y();
bool Down();  // any button held
// Puts the pointer at a place of the screen (for tests and pointer-locking callers).
void MoveTo(int64_t x, int64_t y);
// Whether the press being handled asks for a contextual menu (right button, or Control
// with the left one).
bool IsContextualClick();
}  // namespace fw::Mouse
