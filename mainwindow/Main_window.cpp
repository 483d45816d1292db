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
}  // namespace

void Main::SnapWindowSize(bool force) {
  if (!force && Pref::Maximized) return;
  shown(currentroom);
  const auto screens = Pref::CurrentScreens();
  const Pref::ScreenArea s = screens.empty() ? Pref::ScreenArea {} : screens.front();
  auto strip = CustomTabPanelTabs1();
  const int64_t W = std::min(s.AvailableWidth - 4, roomDisplayWidth());
  const int64_t H = std::min(s.AvailableHeight - 50, roomDisplayHeight() + (strip ? strip->Height() : 0) +
                                                        ChatBoxAreaNeeded() + ToolbarHeight());
  // Recorded before the pump, which may run the resize handler that reads them.
  mSnapWantW = W;
  mSnapWantH = H;
  mSnapAtUs = fw::Microseconds();
  if (Width() == W + 10 && Height() == H + 36) return;
  // A room whose picture has not come yet has no size to fit: the window keeps its own
  // rather than shrink to the menu bar and the chat field.
  if (roomDisplayWidth() <= 0 || roomDisplayHeight() <= 0) return;
  Resize(W + 10, H + 36);
  const fw::PumpResult pumped = fw::PumpEvents(50, 50000.0);
  mTsPumpN += pumped.events;
  mTsPumpUs += pumped.microseconds;
  if (pumped.cut) ++mTsPumpCut;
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
