// Authoring mode of the shown room, the room cursor, the key-hold timer (Ctrl+Alt holds
// the name tags inverted, Ctrl+Shift the doors), the room view's focus, and the shown
// room's web views following the tab.
#include <any>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainTabsHooks.h"
#include "mainwindow/menus/MenuState.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "platform/base/String.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/MenuItem.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/KeyHolder.h"
#include "room/model/RoomViewState.h"
#include "ui/controls/ToolTip2.h"

namespace {
// Applies authoring, cursor, held keys and web view visibility to whichever room is current. The
// methods read currentroom when called, so ROOMchange can hide the old room's web views, move
// currentroom, and then show the new room's with the same method. Menu marks are set before
// UpdateEnvironment, so the refresh comes after the new state is in place.
bool held(int64_t code, bool (*live)()) { return Globals::AsyncKeyDown ? Globals::AsyncKeyDown(code) : live(); }
}  // namespace

// SetAuthorMode is a toggle; comparing with the present state first makes this a plain set, and
// asking twice for the same state does nothing.
void Main::AuthorModeSet(bool on) {
  if (!currentroom || !OperatorAuthoring() || isAuthoring() == on) return;
  SetAuthorMode();
}

void Main::SetAuthorMode() {
  if (!OperatorAuthoring()) return;
  if (!isAuthoring()) {
    MenuState::SetChecked("OperatorAuthoring", true);
    // The spot is reset to -1 on entering and on leaving, so a selection does not carry over from
    // one authoring session to the next.
    MenuState::SetAuthoringSpot(-1);
    // Authoring starts from the room as the server stores it.
    if (currentroom) currentroom->roomdataDeleteTemp();
  } else {
    if (Globals::AuthorSpotTip) Globals::AuthorSpotTip->SetText("");
    MenuState::SetChecked("OperatorAuthoring", false);
    MenuState::SetAuthoringSpot(-1);
  }
  MainTabsHooks::Get().UsersPanelSyncAuthoring();
  UpdateEnvironment();
}

void Main::SetBGcursor(const std::shared_ptr<fw::MouseCursor>& cursor) {
  auto view = ChatEnvironment1();
  if (!view || !view->bg) return;
  // While the room's scripts have a cursor, requests for a different one are dropped. ROOMchange
  // passes the script cursor itself, so it gets through, and a null one clears the old room's
  // cursor.
  const auto script = currentroom ? MainTabsHooks::Get().ScriptCursor(*currentroom) : nullptr;
  if (cursor == view->bg->Cursor()) return;
  if (script && cursor != script) return;  // the room's scripts chose the cursor
  view->bg->SetMouseCursor(cursor);
}

void Main::keyholding_Action() {
  auto keys = keyholding();
  if (!keys) return;
  const bool ctrl = Globals::AsyncControlKey ? Globals::AsyncControlKey() : fw::Keyboard::AsyncControlKey();
  const bool alt = held(fw::Keyboard::kOption, fw::Keyboard::AsyncAltKey);
  const bool shift = held(fw::Keyboard::kShift, fw::Keyboard::AsyncShiftKey);
  // Step gets the three modifier states and whether the application is active; the marks and the
  // view are refreshed only when it returns true.
  if (keys->Step(ctrl, alt, shift, Globals::AppActive)) {
    // The hold shows in the View menu's marks too.
    const auto& view = RoomViewState::Shared();
    MenuState::SetChecked("ViewShowNames", view.showNames);
    MenuState::SetChecked("ViewShowDoors", view.showDoors);
    UpdateEnvironment();
  }
  if (!Globals::mPaintBenchActive) return;
  const double now = fw::Microseconds();
  // The first tick with the bench on only starts the clock, so the first line comes at least
  // 1,000,000 microseconds later.
  if (Globals::mPaintBenchLastDumpMicros == 0) Globals::mPaintBenchLastDumpMicros = now;
  if (now - Globals::mPaintBenchLastDumpMicros < 1000000.0) return;
  // 30 rectangles over 10 room paints give 3.0; with no paints the average is 0.0 instead of a
  // division by zero.
  const double average = Globals::mPaintBenchPaintRoomCount > 0
                             ? double(Globals::mPaintBenchRectsCumul) / double(Globals::mPaintBenchPaintRoomCount)
                             : 0.0;
  // A plain line, no category's: it shows whichever category boxes are ticked.
  Globals::DebugLog("[paintbench] paintroom=" + std::to_string(Globals::mPaintBenchPaintRoomCount) +
                        "/s  paintrect=" + std::to_string(Globals::mPaintBenchPaintRectCount) +
                        "/s  avg rects/paint=" + fw::String::Format(average, "0.0"),
                    fw::Color::RGB(0, 255, 0));
  // The counters restart together with the clock, so each line covers just the time since the
  // previous one.
  Globals::mPaintBenchPaintRoomCount = Globals::mPaintBenchPaintRectCount = Globals::mPaintBenchRectsCumul = 0;
  Globals::mPaintBenchLastDumpMicros = now;
}

void Main::ChatEnvironment1_GotFocus() {
  // A web view that holds the keyboard focus keeps it; the room view does not pull it back.
  if (Globals::WebFocusHeld()) return;
  if (auto view = ChatEnvironment1(); view && view->bg) view->bg->SetFocus();
}

// ---- web embeds of the shown room ----

namespace {
bool liveTransparent(DoorInfo& d) {
  return d.webViewerActive && d.webViewTransparent && MainTabsHooks::Get().HasWebView(d);
}
}  // namespace

void Main::ShowHideWebViewers(bool show) {
  if (!currentroom) return;
  // Hiding records the moment the room's pages were last on show. It must happen while currentroom
  // is still the room being left.
  if (!show) currentroom->webLastShownUs = fw::Microseconds();
  // The local pointer keeps the room and its door list alive through the loop, even if currentroom
  // is changed by a hook.
  const std::shared_ptr<TheRoom> room = currentroom;
  for (const auto& d : room->door)
    if (d && d->webViewerActive) MainTabsHooks::Get().SetWebViewerLoc(*d, show);
}

void Main::RepaintBehindTransparentEmbeds() {
  if (!currentroom) return;
  const std::shared_ptr<TheRoom> room = currentroom;
  for (const auto& d : room->door)
    if (d && liveTransparent(*d)) {
      // One repaint covers the whole room, so the first live transparent embed ends the search.
      room->forceRoomRepaintNow();
      return;
    }
}

void Main::ReapplyWebViewTransparency() {
  if (!currentroom) return;
  for (const auto& d : currentroom->door)
    if (d && liveTransparent(*d)) MainTabsHooks::Get().SetTransparentView(*d);
}
