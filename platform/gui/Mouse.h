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
// Whether the press being handled is of the right button, whatever keys are held.
bool IsSecondaryClick();
// The window system's time of the event being handled, in milliseconds of its own clock
// (which wraps after 2^32); 0 outside an event or for an event without one. Two presses
// keep their distance in it however late the loop handles them.
int64_t EventTime();
}  // namespace fw::Mouse
