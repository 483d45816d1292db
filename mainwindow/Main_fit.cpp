// The shown room's zoom: the View menu's steps, the exact zoom the fits ask for, fit to
// window while the user resizes, fit to screen when a room is shown that does not fit
// (its replaced zoom given back at the next room fit), and the window's least size.
#include <charconv>
#include <cmath>

#include "core/Globals.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainTabsHooks.h"
#include "mainwindow/fit/RoomFit.h"
#include "mainwindow/tabs/CustomTabPanelTabs.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Screen.h"
#include "room/TheRoom.h"

namespace {
constexpr fw::Color kFitWindowColour = fw::Color::RGB(0x00, 0xAA, 0x88);
constexpr fw::Color kRoomFitColour = fw::Color::RGB(0x00, 0x88, 0xCC);

// A zoom as the shortest text that reads back as the same single.
std::string zoomText(double zoom) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, float(zoom));
  return std::string(buf, r.ptr);
}
std::string num(int64_t v) { return std::to_string(v); }

// The first screen's available area, 0 x 0 when there is none.
std::pair<int64_t, int64_t> firstScreen() {
  const auto screens = Pref::CurrentScreens();
  if (screens.empty()) return {0, 0};
  return {screens.front().AvailableWidth, screens.front().AvailableHeight};
}

bool hasPicture(const TheRoom& room) {
  return room.CurrentBG && room.CurrentBG->Width() > 0 && room.CurrentBG->Height() > 0;
}

// A new zoom of the shown room put in force: buffers, embeds, layout, paint and title.
void applyStep(Main& w, TheRoom& room, float zoom) {
  room.zoom = zoom;
  room.GraphicsToggle = room.GraphicsToggleWanted();
  room.resetBufferGraphics();
  MainTabsHooks::Get().ZoomWebEmbeds(room);
  w.zoomBeds();
  w.Resizer(false, true, false);
  w.UpdateEnvironment();
  w.updatetitle();
}
}  // namespace

void MainTabsHooks::Beep() { fw::Beep(); }

int64_t Main::BarHeight() const {
  auto strip = CustomTabPanelTabs1();
  return ToolbarHeight() + (strip ? strip->Height() : 0) + ChatBoxAreaNeeded();
}
int64_t Main::FitViewWidth() const { return Width(); }
int64_t Main::FitViewHeight() const { return Height() - BarHeight(); }

// ---- the zoom steps ----

void Main::Zlarger() { manualZoomStep(RoomFit::ZoomLarger); }

void Main::Zsmaller() { manualZoomStep(RoomFit::ZoomSmaller); }

void Main::manualZoomStep(std::optional<float> (*next)(float)) {
  ForgetScreenFitZoom();
  if (!currentroom) return;
  TheRoom& room = *currentroom;
  const auto zoom = next(room.zoom);
  if (!zoom) {
    MainTabsHooks::Get().Beep();
    return;
  }
  room.hasPendingZoom = false;
  room.manualZoom = true;
  applyStep(*this, room, *zoom);
}

void Main::ZoomToFit(float zoom, bool defer) {
  if (!(zoom > 0) || !currentroom) return;
  TheRoom& room = *currentroom;
  auto& hooks = MainTabsHooks::Get();
  if (zoom == room.zoom) {
    if (!defer && mEmbedsStale) {
      hooks.ZoomWebEmbeds(room);
      mEmbedsStale = false;
    }
    return;
  }
  room.zoom = zoom;
  room.GraphicsToggle = room.GraphicsToggleWanted();
  room.resetBufferGraphics();
  if (defer) {
    mEmbedsStale = true;
  } else {
    hooks.ZoomWebEmbeds(room);
    mEmbedsStale = false;
  }
  zoomBeds();
  updatetitle();
}

// ---- the fits ----

void Main::ApplyFitZoom(bool live) {
  if (!mFitArmed || fuckerSnatch) return;
  if (!currentroom || !(currentroom->zoom > 0) || !hasPicture(*currentroom)) return;
  TheRoom& room = *currentroom;
  const int64_t viewW = FitViewWidth(), viewH = FitViewHeight();
  if (viewW <= 0 || viewH <= 0) return;
  const int64_t dispW = roomDisplayWidth(), dispH = roomDisplayHeight();
  if (std::llabs(dispW - viewW) <= 1 && std::llabs(dispH - viewH) <= 1) return;
  const int64_t picW = room.CurrentBG->Width(), picH = room.CurrentBG->Height();
  const double fit = RoomFit::FitFactor(double(viewW), double(viewH), double(picW), double(picH));
  const bool changes = std::fabs(fit - double(room.zoom)) > 0.001;
  if (changes) room.manualZoom = true;  // a zoom reached by resizing counts as chosen
  if (!live && changes)
    Globals::DebugLogCat(Globals::UI,
                         "[fitwindow] pic " + num(picW) + "x" + num(picH) + "  disp " + num(dispW) + "x" + num(dispH) +
                             "  view " + num(viewW) + "x" + num(viewH) + "  zoom " + zoomText(room.zoom) + " -> " +
                             zoomText(fit),
                         kFitWindowColour);
  ZoomToFit(float(fit), live);
}

void Main::UpdateFitMinimums() {
  if (Pref::roomFitWindow < 1 || !currentroom) {
    SetMinimumSize(150, 200);
    return;
  }
  auto [screenW, screenH] = firstScreen();
  // The least content size leaves the screen room for the menu bar and the frame too.
  if (screenH > 0) screenH -= MenuBarHeight();
  if (const auto frame = FrameExtents(); frame && screenW > 0 && screenH > 0) {
    screenW -= frame->left + frame->right;
    screenH -= frame->top + frame->bottom;
  }
  const auto m = RoomFit::FitMinimums(roomDisplayWidth(), roomDisplayHeight(), double(currentroom->zoom),
                                      BarHeight(), screenW, screenH);
  if (!m) return;
  if (m->width != MinimumWidth() || m->height != MinimumHeight()) SetMinimumSize(m->width, m->height);
}

bool Main::ApplyScreenFitZoom() {
  if (!Pref::roomFitScreen || fuckerSnatch || !currentroom) return false;
  TheRoom& room = *currentroom;
  if (!hasPicture(room) || room.manualZoom || !(room.zoom > 0)) return false;
  const int64_t dispW = roomDisplayWidth(), dispH = roomDisplayHeight();
  const int64_t bars = BarHeight();
  auto snap = ViewSnapWindowtoRoomSize();
  std::string mode;
  int64_t availW = 0, availH = 0;
  if (snap && snap->Checked() && !Pref::Maximized && !LooksMaximized()) {
    // The window is about to take the room's size: the screen is the limit, as the snap
    // will count it.
    const SnapBounds limit = SnapLimits();
    mode = "target";
    availW = std::min(dispW, limit.width);
    availH = std::min(dispH + bars, limit.height) - bars;
  } else {
    mode = "view";
    availW = FitViewWidth();
    availH = FitViewHeight();
  }
  if (availW < 100 || availH < 100) return false;
  // Made while the window's size is still asked, the view may be the one from before.
  mScreenFitAfterAnswer = mode == "view" && SizeAskUnanswered();
  mScreenFitRoom = currentroom;
  mScreenFitSet = 0;
  const bool over = dispW > availW + 1 || dispH > availH + 1;
  const int64_t picW = room.CurrentBG->Width(), picH = room.CurrentBG->Height();
  const double fit = RoomFit::FitFactor(double(availW), double(availH), double(picW), double(picH));
  Globals::DebugLogCat(Globals::UI,
                       "[roomfit] pic " + num(picW) + "x" + num(picH) + "  disp " + num(dispW) + "x" + num(dispH) +
                           "  " + mode + " " + num(availW) + "x" + num(availH) + "  over " + (over ? "True" : "False") +
                           "  fits at " + zoomText(fit) + "  zoom " + zoomText(room.zoom),
                       kRoomFitColour);
  if (!over || double(room.zoom) <= fit) return false;
  mScreenFitZoom = double(room.zoom);
  ZoomToFit(float(fit), false);
  mScreenFitSet = room.zoom;
  return true;
}

void Main::ScreenFitAfterAnswer() {
  if (!mScreenFitAfterAnswer || SizeAskUnanswered() || fuckerSnatch) return;
  mScreenFitAfterAnswer = false;
  if (!currentroom || currentroom != mScreenFitRoom.lock() || currentroom->manualZoom) return;
  TheRoom& room = *currentroom;
  // The fit never raises a zoom: the one it replaced comes back first, unless the zoom
  // was changed since.
  const float fitted = room.zoom;
  const double replaced = mScreenFitSet > 0 && fitted == mScreenFitSet ? mScreenFitZoom : 0;
  if (replaced > 0) {
    room.zoom = float(replaced);
    mScreenFitZoom = 0;
  }
  if (ApplyScreenFitZoom()) return;
  if (replaced > 0) {
    room.zoom = fitted;
    ZoomToFit(float(replaced), false);
  }
}

void Main::ApplyRoomFit() {
  if (!currentroom) return;
  const std::shared_ptr<TheRoom> room = currentroom;
  room->HoldScreen();
  struct Release {
    TheRoom& r;
    ~Release() { r.ReleaseScreen(); }
  } release {*room};
  if (mScreenFitZoom > 0) {
    if (!room->manualZoom) {
      const double remembered = mScreenFitZoom;
      mScreenFitZoom = 0;
      Globals::DebugLogCat(Globals::UI,
                           "[roomfit] restoring " + zoomText(remembered) + " over " + zoomText(room->zoom),
                           kRoomFitColour);
      if (std::fabs(remembered - double(room->zoom)) > 0.001) ZoomToFit(float(remembered), true);
    } else {
      Globals::DebugLogCat(Globals::UI,
                           "[roomfit] this tab's zoom " + zoomText(room->zoom) +
                               " was chosen by hand: " + zoomText(mScreenFitZoom) + " stays held for the others",
                           kRoomFitColour);
    }
  }
  fuckerSnatch = false;
  ApplyScreenFitZoom();
  if (currentroom) ZoomToFit(currentroom->zoom, false);
  Resizer(false, true, false);
  if (Pref::roomFitWindow >= 1) UpdateFitMinimums();
}
