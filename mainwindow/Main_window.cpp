// The snap of the window to the room, the toolbar's show and hide, the re-application of
// text sizes, the title, and the full repaint of the shown room.
#include <algorithm>
#include <cmath>

#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/tabs/CustomTabPanelTabs.h"
#include "mainwindow/toolbar/MainToolbar.h"
#include "room/model/UserCountText.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/EventPump.h"
#include "room/TheRoom.h"

namespace {
TheRoom& shown(const std::shared_ptr<TheRoom>& room) {
  if (!room) throw fw::NilObjectException("no shown room");
  return *room;
}
Pref::ScreenArea firstScreen() {
  const auto screens = Pref::CurrentScreens();
  return screens.empty() ? Pref::ScreenArea {} : screens.front();
}
}  // namespace

Main::SnapBounds Main::SnapLimits() const {
  const Pref::ScreenArea s = firstScreen();
  const int64_t menu = MenuBarHeight();
  // The window asked is 10 wider and 36 taller than the room and bars, and its menu bar
  // comes on top of that: the whole keeps 14 clear of the screen's height.
  SnapBounds b {s.AvailableWidth - 4, s.AvailableHeight - 50 - menu};
  if (const auto frame = FrameExtents()) {
    b.width = std::min(b.width, s.AvailableWidth - 10 - frame->left - frame->right);
    b.height = std::min(b.height, s.AvailableHeight - 36 - menu - frame->top - frame->bottom);
  }
  return b;
}

void Main::SnapWindowSize(bool force) {
  if (!force && Pref::Maximized) return;
  shown(currentroom);
  const SnapBounds limit = SnapLimits();
  auto strip = CustomTabPanelTabs1();
  const int64_t W = std::min(limit.width, roomDisplayWidth());
  const int64_t H = std::min(limit.height, roomDisplayHeight() + (strip ? strip->Height() : 0) +
                                               ChatBoxAreaNeeded() + ToolbarHeight());
  // Recorded before the pump, which may run the resize handler that reads them.
  mSnapWantW = W;
  mSnapWantH = H;
  mSnapAtUs = fw::Microseconds();
  // A room whose picture has not come yet has no size to fit: the window keeps its own
  // rather than shrink to the menu bar and the chat field.
  const bool roomSized = roomDisplayWidth() > 0 && roomDisplayHeight() > 0;
  // Already at the size (the least size a fit set may have given it), it may still stand
  // where that size reaches past the screen.
  if (Width() == W + 10 && Height() == H + 36) {
    if (roomSized) keepFrameOnFirstScreen(W + 10, H + 36);
    return;
  }
  if (!roomSized) return;
  Resize(W + 10, H + 36);
  keepFrameOnFirstScreen(W + 10, H + 36);
  const fw::PumpResult pumped = fw::PumpEvents(50, 50000.0);
  mTsPumpN += pumped.events;
  mTsPumpUs += pumped.microseconds;
  if (pumped.cut) ++mTsPumpCut;
}

// A window on the first screen that its new size, frame included, carries past the
// screen's right or bottom edge is moved back in, as far as its top and left allow.
void Main::keepFrameOnFirstScreen(int64_t width, int64_t height) {
  const auto frame = FrameExtents();
  if (!frame) return;
  const Pref::ScreenArea s = firstScreen();
  const int64_t menu = MenuBarHeight();
  const int64_t left = Left(), top = Top() - menu;  // the frame's corner
  const int64_t right = s.AvailableLeft + s.AvailableWidth, bottom = s.AvailableTop + s.AvailableHeight;
  if (left < s.AvailableLeft || left >= right || top < s.AvailableTop || top >= bottom) return;
  const int64_t overRight = left + frame->left + width + frame->right - right;
  const int64_t overBottom = top + frame->top + menu + height + frame->bottom - bottom;
  if (overRight <= 0 && overBottom <= 0) return;
  const int64_t newLeft = std::max(s.AvailableLeft, left - std::max<int64_t>(overRight, 0));
  const int64_t newTop = std::max(s.AvailableTop, top - std::max<int64_t>(overBottom, 0));
  Move(newLeft, newTop + menu);
}

void Main::ToggleToolBar(bool show, bool relayout) {
  auto bar = MainToolbar1();
  auto strip = CustomTabPanelTabs1();
  if (bar) {
    bar->SetVisible(show);
    if (!show) {
      bar->SetHeight(0);
      bar->ResetBuffer();
      if (strip) strip->SetTop(0);
    } else {
      bar->dontDraw = true;
      if (bar->Height() == 0) Pref::ToolbarLoad(*bar);
      TheRoom& room = shown(currentroom);
      room.backforthbuttonenabler();  // the history may have moved while the bar was hidden
      bar->ButtonEnabled(Strings::authoringmode(), room.isOperator());
      const bool small = Pref::toolbarSmallIcons;
      bar->SetHeight(small ? 30 : 42);
      bar->iconSize = small ? 22 : 32;
      bar->ResetBuffer();
      if (strip) strip->SetTop(bar->Height());
      bar->dontDraw = false;
      bar->reDraw();
    }
  }
  if (relayout) Resizer(false, true, false);
  UpdateEnvironment();
}

void Main::UpdateGlobalTexts() {
  auto& services = MainWindowServices::Current();
  for (const auto& room : roomarray) {
    if (!room) continue;
    if (services.RebuildBubbles) services.RebuildBubbles(*room);
    if (services.ClassicLogTextSize && services.SetClassicLogTextSize) {
      auto size = services.ClassicLogTextSize(*room);
      if (size && *size != Pref::logfontsizemenu) services.SetClassicLogTextSize(*room, Pref::logfontsizemenu);
    }
  }
  updateusernametags();
  UpdateEnvironment();
}

std::string Main::TitleSafe(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text)
    if (c >= 32 && c != 127) out += char(c);
  return out;
}

void Main::updatetitle() {
  TheRoom& room = shown(currentroom);
  std::string zoomPart;
  const double zoom = double(room.zoom);
  if (zoom != 1.0) zoomPart = " (" + std::to_string(int64_t(std::llround(zoom * 100.0))) + "%)";
  std::string countPart;
  if (Pref::chatBarCompact && room.fullyloggedin && !room.error)
    countPart = "      \xF0\x9F\x91\xA5 " + UserCountText(room);
  std::string title;
  if (room.servername.empty()) title = "KeldarChat v5" + zoomPart;
  else title = TitleSafe(room.servername) + " - " + TitleSafe(room.ROOMINFOname) + zoomPart + countPart;
  TitleWanted = title;
  // Every room entry asks again; the window system is told only of a change.
  if (Title() != title) SetTitle(title);
}

void Main::UpdateEnvironment() {
  if (!currentroom) return;
  currentroom->PAINTrects.assign(1, 0);
  currentroom->PAINTROOM();
}
