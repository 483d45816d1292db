#pragma once
// The screens (monitors) of the desktop: their full areas and the areas left for windows
// (without panels and docks), in desktop coordinates. Screen 0 is the main one.
#include <cstdint>
#include <string>

namespace fw {

struct Screen {
  int64_t Left = 0, Top = 0, Width = 0, Height = 0;
  int64_t AvailableLeft = 0, AvailableTop = 0, AvailableWidth = 0, AvailableHeight = 0;
};

int64_t ScreenCount();
Screen ScreenAt(int64_t index);  // out of range gives the main screen
// The screen whose full area holds the point; the main screen when none does.
Screen ScreenHolding(int64_t x, int64_t y);

// Hands an address to the desktop's default handler for its scheme; false when no
// handler took it.
bool ShowURL(const std::string& url);
// The system alert sound.
void Beep();
// Beeps sounded so far in this run (so that tests can hear one).
int64_t BeepCount();

}  // namespace fw
