#include "ui/Declares.h"

#include <cstdint>

#include "platform/gui/Mouse.h"
#include "platform/gui/Window.h"
#include "ui/UiClock.h"

namespace Declares {
namespace {
// The last press's time: the window system's (ms) when the press had one, else the tick
// count; a pair of the two kinds is no double click.
int64_t stamp = 0;
bool stampIsEventTime = false;

std::vector<fw::Screen> DesktopScreens() {
  std::vector<fw::Screen> out;
  for (int64_t i = 0, n = fw::ScreenCount(); i < n; ++i) out.push_back(fw::ScreenAt(i));
  if (out.empty()) out.push_back(fw::ScreenAt(0));
  return out;
}
}  // namespace

bool DoubleClicked() {
  // The press's own time, as the window system stamped it: a loop that stalls between two
  // presses does not part them. 30 ticks are half a second.
  const int64_t eventMs = fw::Mouse::EventTime();
  const bool fromEvent = eventMs != 0;
  const int64_t now = fromEvent ? eventMs : UiClock::Ticks();
  const bool quick = fromEvent ? uint32_t(now - stamp) < 500u : now - stamp < 30;
  if (stamp != 0 && fromEvent == stampIsEventTime && quick) {
    stamp = 0;
    return true;
  }
  stamp = now;
  stampIsEventTime = fromEvent;
  return false;
}

void ResetDoubleClick() { stamp = 0; }

int64_t ScreenIndexFor(int64_t left, int64_t top, int64_t width, int64_t height, const std::vector<fw::Screen>& screens) {
  const int64_t cx = left + width / 2, cy = top + height / 2;
  for (size_t i = 0; i < screens.size(); ++i) {
    const fw::Screen& s = screens[i];
    if (cx >= s.Left && cx < s.Left + s.Width && cy >= s.Top && cy < s.Top + s.Height) return int64_t(i);
  }
  return 0;
}

bool FillsScreen(int64_t width, int64_t height, const fw::Screen& s) {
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
