#pragma once
// The screens (monitors) of the desktop: their full areas and the areas left for windows
// (without panels and docks), in desktop coordinates. Screen 0 is the main one, the
// desktop's primary monitor.
#include <cstdint>
#include <string>
#include <vector>

namespace fw {

struct Screen {
  int64_t Left = 0, Top = 0, Width = 0, Height = 0;
  int64_t AvailableLeft = 0, AvailableTop = 0, AvailableWidth = 0, AvailableHeight = 0;
};

int64_t ScreenCount();
Screen ScreenAt(int64_t index);  // out of range gives the main screen
// The display's monitor that screen `index` is, of `count` with the desktop's primary one at
// `primary` (negative when it names none): screen 0 is the primary monitor, the others
// follow in the display's order.
int64_t DisplayMonitorOf(int64_t index, int64_t count, int64_t primary);
// The screen whose full area holds the point; the main screen when none does.
Screen ScreenHolding(int64_t x, int64_t y);
// Screens that stand in for the display's, so that a desktop of several screens can be had
// where the display reports one; an empty list gives the display's back. A run can set
// them from its start with KC_SCREENS="left,top,width,height;..." (the areas for windows
// are then the whole areas).
void SetScreens(std::vector<Screen> screens);
// The screens such a list names; none when it is empty or not of that form.
std::vector<Screen> ScreensListed(const std::string& text);

// Hands an address to the desktop's default handler for its scheme; false when no
// handler took it.
bool ShowURL(const std::string& url);
// The system alert sound.
void Beep();
// Beeps sounded so far in this run (so that tests can hear one).
int64_t BeepCount();

}  // namespace fw
