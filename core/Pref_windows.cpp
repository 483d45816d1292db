// Window places: a stored place is applied only where it can be seen on a screen that is
// there now; otherwise it is pulled onto the main screen.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/Globals.h"
#include "core/Pref.h"
#include "platform/base/Exceptions.h"
#include "platform/loop/Loop.h"
#include "platform/gui/Screen.h"
#include "platform/gui/Window.h"

namespace Pref {

namespace {

constexpr int64_t kMinAcross = 120, kMinDown = 80;
constexpr fw::Color kLogColour = fw::Color::RGB(0, 204, 255);

bool nothingStored(const Place& place) {
  int64_t sum = 0;
  for (int64_t v : place) sum += std::llabs(v);
  return sum == 0;
}

int64_t at(const Place& place, size_t i) { return i < place.size() ? place[i] : 0; }

void log(const std::string& text) { Globals::DebugLogCat(Globals::UI, text, kLogColour); }

// A placed chat log's left and top edges inside the area for windows of the screen that
// holds its middle (the main screen when none does): a stored place accepted because enough
// of it shows can still hang off those edges, and a window without a title bar has its only
// grip along its top. Its show keeps it there too; the settle must not undo that.
std::pair<int64_t, int64_t> insideLeftAndTop(int64_t left, int64_t top, int64_t width, int64_t height) {
  const std::vector<ScreenArea> screens = CurrentScreens();
  if (screens.empty()) return {left, top};
  const int64_t cx = left + width / 2, cy = top + height / 2;
  const ScreenArea* holding = &screens.front();
  for (const ScreenArea& s : screens)
    if (cx >= s.Left && cx < s.Left + s.Width && cy >= s.Top && cy < s.Top + s.Height) {
      holding = &s;
      break;
    }
  return {std::max(left, holding->AvailableLeft), std::max(top, holding->AvailableTop)};
}

}  // namespace

std::vector<ScreenArea> CurrentScreens() {
  if (Screens) return Screens();
  std::vector<ScreenArea> screens;
  for (int64_t i = 0; i < fw::ScreenCount(); ++i) {
    fw::Screen s = fw::ScreenAt(i);
    screens.push_back({s.Left, s.Top, s.Width, s.Height, s.AvailableLeft, s.AvailableTop, s.AvailableWidth,
                       s.AvailableHeight});
  }
  return screens;
}

FrameworkWindow::FrameworkWindow(std::shared_ptr<fw::Window> window) : window_(std::move(window)) {
  if (!window_) throw fw::NilObjectException("placing no window");
}
int64_t FrameworkWindow::Left() { return window_->Left(); }
int64_t FrameworkWindow::Top() { return window_->Top(); }
int64_t FrameworkWindow::Width() { return window_->Width(); }
int64_t FrameworkWindow::Height() { return window_->Height(); }
int64_t FrameworkWindow::MaximumWidth() { return window_->MaximumWidth(); }
int64_t FrameworkWindow::MaximumHeight() { return window_->MaximumHeight(); }
bool FrameworkWindow::Resizeable() { return window_->Resizeable(); }
void FrameworkWindow::Move(int64_t left, int64_t top) { window_->Move(left, top); }
void FrameworkWindow::Resize(int64_t width, int64_t height) { window_->Resize(width, height); }
bool FrameworkWindow::Visible() { return !window_->IsClosed() && window_->Visible(); }
bool FrameworkWindow::Maximized() { return window_->IsMaximized(); }
bool FrameworkWindow::Minimized() { return window_->IsMinimized(); }

std::optional<Placement> PlacementFor(const Place& place, const std::vector<ScreenArea>& screens,
                                      int64_t maximumWidth, int64_t maximumHeight) {
  if (nothingStored(place) || screens.empty()) return std::nullopt;
  Placement p;
  p.left = at(place, 1);
  p.top = at(place, 0);
  int64_t testHeight = place.size() > 2 && place[2] >= 1 ? place[2] : 100;
  int64_t testWidth = place.size() > 3 && place[3] >= 1 ? place[3] : 200;
  bool seen = false;
  for (const ScreenArea& a : screens) {
    int64_t across = std::min(p.left + testWidth, a.AvailableLeft + a.AvailableWidth) - std::max(p.left, a.AvailableLeft);
    int64_t down = std::min(p.top + testHeight, a.AvailableTop + a.AvailableHeight) - std::max(p.top, a.AvailableTop);
    if (across >= kMinAcross && down >= kMinDown) {
      seen = true;
      break;
    }
  }
  if (!seen) {
    const ScreenArea& first = screens.front();
    if (p.left < 0) p.left = 0;
    if (p.left > first.AvailableWidth - 20) p.left = first.AvailableWidth - 20;
    int64_t minTop = first.AvailableTop + first.Top + 41;
    if (p.top < minTop) p.top = minTop;
    if (p.top > first.AvailableHeight) p.top = first.AvailableHeight;
  }
  auto fits = [](int64_t v, int64_t maximum) { return v >= 1 && (maximum <= 0 || v <= maximum); };
  if (place.size() > 2 && fits(place[2], maximumHeight)) p.height = place[2];
  if (place.size() > 3 && fits(place[3], maximumWidth)) p.width = place[3];
  return p;
}

void loadwindowposition(PlacedWindow& window, const Place& place) {
  std::optional<Placement> p = PlacementFor(place, CurrentScreens(), window.MaximumWidth(), window.MaximumHeight());
  if (!p) return;
  window.Move(p->left, p->top);
  // A size stored for a window that is not resizable is one it was given from outside.
  if ((p->height || p->width) && window.Resizeable()) window.Resize(p->width.value_or(window.Width()), p->height.value_or(window.Height()));
  mPlacedLeft = p->left;
  mPlacedTop = p->top;
}

void savewindowposition(PlacedWindow& window, Place& place) {
  // A maximised or minimised window's geometry is not where it goes back to.
  if (window.Maximized() || window.Minimized()) return;
  if (place.size() < 2) place.resize(2, 0);
  place[0] = window.Top();
  place[1] = window.Left();
  if (place.size() > 2) place[2] = window.Height();
  if (place.size() > 3) place[3] = window.Width();
}

void PlaceWindow(const std::shared_ptr<PlacedWindow>& window, const Place& place, const std::string& name) {
  if (!window) return;
  loadwindowposition(*window, place);
  if (nothingStored(place)) return;
  const std::pair<int64_t, int64_t> inside = insideLeftAndTop(mPlacedLeft, mPlacedTop, window->Width(), window->Height());
  const int64_t wantLeft = inside.first, wantTop = inside.second;
  if (wantLeft != mPlacedLeft || wantTop != mPlacedTop) window->Move(wantLeft, wantTop);
  log("[LOGPOS] place " + name + " want t=" + std::to_string(wantTop) + " l=" + std::to_string(wantLeft) +
      " h=" + std::to_string(at(place, 2)) + " w=" + std::to_string(at(place, 3)) + " got t=" +
      std::to_string(window->Top()) + " l=" + std::to_string(window->Left()) + " h=" +
      std::to_string(window->Height()) + " w=" + std::to_string(window->Width()));
  // Window managers may still move a new window after it was placed; put it back once. The
  // settle holds the window: callers pass a wrapper that ends with their call.
  fw::CallLater(250, [w = window, wantTop, wantLeft, name] {
    if (!w->Visible()) return;
    log("[LOGPOS] settle " + name + " want t=" + std::to_string(wantTop) + " l=" + std::to_string(wantLeft) +
        " found t=" + std::to_string(w->Top()) + " l=" + std::to_string(w->Left()));
    w->Move(wantLeft, wantTop);
  });
}

bool HandWindowPosition(PlacedWindow* window, Place& from, Place& to) {
  if (!window || !window->Visible()) return false;
  savewindowposition(*window, from);
  if (nothingStored(from)) return false;
  for (size_t i = 0; i < from.size() && i < to.size(); ++i) to[i] = from[i];
  log(std::string("[LOGPOS] hand from ") + (window->IsHTMLChatLog() ? "html" : "classic") + " t=" +
      std::to_string(at(from, 0)) + " l=" + std::to_string(at(from, 1)) + " h=" + std::to_string(at(from, 2)) +
      " w=" + std::to_string(at(from, 3)));
  return true;
}

}  // namespace Pref
