/*
 * Tells double clicks by time, and finds which screen a window is on and whether it fills it. The
 * window questions take a fresh screen list, pick the screen under the window's centre and compare
 * sizes with its available area.
 */
#include "ui/Declares.h"

#include <cstdint>

#include "core/Declares.h"
#include "core/Pref.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/Window.h"
#include "ui/UiClock.h"

namespace Declares {
namespace {
// The desktop's screens as the preferences see them (so a test's screens count too).
std::vector<fw::Screen> DesktopScreens() {
  std::vector<fw::Screen> out;
  for (const auto& a : Pref::CurrentScreens())
    out.push_back({a.Left, a.Top, a.Width, a.Height, a.AvailableLeft, a.AvailableTop, a.AvailableWidth, a.AvailableHeight});
  // The list must not be empty: ScreenForWindow indexes it with the 0 that ScreenIndexFor returns
  // when no screen matches.
  if (out.empty()) out.push_back(fw::ScreenAt(0));
  return out;
}
}  // namespace

bool DoubleClicked() { return DoubleClickedAt(fw::Mouse::EventTime(), UiClock::Ticks()); }

int64_t ScreenIndexFor(int64_t left, int64_t top, int64_t width, int64_t height, const std::vector<fw::Screen>& screens) {
  const int64_t cx = left + width / 2, cy = top + height / 2;
  for (size_t i = 0; i < screens.size(); ++i) {
    const fw::Screen& s = screens[i];
    if (cx >= s.Left && cx < s.Left + s.Width && cy >= s.Top && cy < s.Top + s.Height) return int64_t(i);
  }
  return 0;
}

bool FillsScreen(int64_t width, int64_t height, const fw::Screen& s) {
  // The 80 pixels are the looser rule below a size of 800, the 90 percent above it: 900 of 1000
  // passes by percentage, 520 of 600 by pixels.
  const bool wide = width >= s.AvailableWidth - 80 || width * 100 >= s.AvailableWidth * 90;
  const bool tall = height >= s.AvailableHeight - 80 || height * 100 >= s.AvailableHeight * 90;
  return wide && tall;
}

std::optional<fw::Screen> ScreenForWindow(const fw::Window* window) {
  if (!window) return std::nullopt;
  const auto screens = DesktopScreens();
  return screens[size_t(ScreenIndexFor(window->Left(), window->Top(), window->Width(), window->Height(), screens))];
}

bool IsMaximized(const fw::Window& window) {
  const auto screen = ScreenForWindow(&window);
  return screen && FillsScreen(window.Width(), window.Height(), *screen);
}

void MaximizeWindow(fw::Window* window) {
  if (window) window->Maximize();
}

}  // namespace Declares
