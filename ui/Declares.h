#pragma once
// Desktop helpers of the interface layer: the program's one double-click timer, and which
// screen a window is on and whether it fills it.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/Declares.h"
#include "platform/gui/Screen.h"

namespace fw {
class Window;
}

namespace Declares {
// A double click by time alone: one stamp for the whole program. True when fewer than 30
// ticks (half a second) passed since the stamp (which then goes back to 0, so the next call
// starts a new pair); otherwise the stamp becomes the current time and the answer is false.
// Inside a press the time is the press's own, as the window system gives it; elsewhere the
// tick count.
bool DoubleClicked();

// The index of the first screen whose whole area holds the rectangle's centre (each half
// rounded toward zero; left and top edges inside, right and bottom outside); 0 when none.
int64_t ScreenIndexFor(int64_t left, int64_t top, int64_t width, int64_t height, const std::vector<fw::Screen>& screens);
// Both sides reach the screen's available size less 80 pixels, or 90 percent of it.
bool FillsScreen(int64_t width, int64_t height, const fw::Screen& screen);
// The desktop's screen that holds the window's centre; none only for a nil window.
std::optional<fw::Screen> ScreenForWindow(const fw::Window* window);
// By size alone: the window (nearly) fills its screen's available area.
bool IsMaximized(const fw::Window& window);
// Through the window system, at once: no events are handled inside the call.
void MaximizeWindow(fw::Window* window);
inline bool IsMinimized(const fw::Window&) { return false; }
// No window glass and no browser engine settings on this desktop.
inline bool FrostWindow(fw::Window&, int64_t, int64_t, int64_t, int64_t) { return false; }
inline void setIEuserAgent() {}
}  // namespace Declares
