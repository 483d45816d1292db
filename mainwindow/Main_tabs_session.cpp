// The tabs across launches: written into the saved tab list at close and reopened,
// offline, at the next start; then connected one at a time (each given 30 s). And the
// unread badges, brought up to date every 5 s in one repaint of the strip.
#include <algorithm>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainTabsHooks.h"
#include "mainwindow/tabs/CustomTabPanelTabs.h"
#include "mainwindow/tabs/SavedTabLine.h"
#include "platform/base/String.h"
#include "platform/gui/Slider.h"
#include "room/TheRoom.h"

namespace {
// Carries the tabs from one run to the next and keeps their unread badges current. SaveTabSession
// turns rooms into text lines, and RestoreTabSession turns the lines back into rooms with an
// address but no connection. StartTabAutoConnect then queues those rooms, and TabAutoConnectTick
// works through the queue from a timer, showing each room before dialling it. The badge timer is
// separate: it copies each tab's counted value into the drawn one. Both timers are made once and
// reused.
constexpr fw::Color kTabsGreen = fw::Color::RGB(0, 255, 0);
// Applied both when writing and when reading, so a longer stored list still opens no more than
// this many tabs.
constexpr size_t kMaxSavedTabs = 50;
// Counted at 60 ticks a second: 1800 / 60 = 30.
constexpr int64_t kDialTicks = 1800;  // 30 s

void tabsLog(const std::string& text) { Globals::DebugLogCat(Globals::BOO, text, kTabsGreen); }
}  // namespace

// ---- saved tabs ----

void Main::SaveTabSession() {
  // Cleared before the setting is checked, so turning the memory off also drops the tabs saved
  // earlier.
  Pref::savedTabs.clear();
  if (!Pref::rememberTabs) return;
  // A room's saved scroll is otherwise written when its tab is left, so the shown room's position
  // has to be taken from the bars here.
  if (currentroom) {
    if (auto h = hBar()) currentroom->savedScrollX = h->Value();
    if (auto v = vBar()) currentroom->savedScrollY = v->Value();
  }
  const bool noFitting = Pref::roomFitWindow <= 0 && !Pref::roomFitScreen;
  for (const auto& room : roomarray) {
    // Rooms without an address or with a port below 1 could not be dialled again and are passed
    // over; they do not count towards the limit.
    if (room && !room->Kaddy.empty() && room->Kport >= 1) {
      SavedTabLine::Fields f;
      f.caption = room->servername.empty() ? room->Kaddy : room->servername;
      f.host = room->Kaddy;
      f.port = room->Kport;
      f.room = room->ROOMINFOid;
      f.nick = room->sessionNick;
      // A zoom that came from fitting is left out, so the reopened room can be fitted anew. A
      // pending zoom wins over the current one, which keeps the saved zoom of a tab that was
      // reopened but has not applied it yet.
      if (room->manualZoom || noFitting) f.zoom = room->hasPendingZoom ? room->pendingZoom : room->zoom;
      f.scrollX = room->savedScrollX;
      f.scrollY = room->savedScrollY;
      Pref::savedTabs.push_back(SavedTabLine::Write(f));
    }
    if (Pref::savedTabs.size() >= kMaxSavedTabs) break;
  }
  tabsLog("[TABS] saved " + std::to_string(Pref::savedTabs.size()) + " tab(s) for the next launch");
}

int64_t Main::RestoreTabSession() {
  tabsLog("[TABS] launch: reopen=" + fw::String::Str(Pref::rememberTabs) + " connect=" +
          fw::String::Str(Pref::autoConnectTabs) + " saved=" + std::to_string(Pref::savedTabs.size()));
  if (!Pref::rememberTabs || Pref::savedTabs.empty()) return 0;
  // A copy: opening a tab may save the preferences, which rewrites the list.
  const Pref::TextList lines = Pref::savedTabs;
  int64_t count = 0;
  for (const std::string& line : lines) {
    if (count >= int64_t(kMaxSavedTabs)) break;
    const auto f = SavedTabLine::Read(line);
    // An unreadable line is skipped without raising count, so the first readable line still lands
    // in the window's first tab.
    if (!f) continue;
    if (count > 0) ROOMappend(false);  // the first line fills the window's own first tab
    if (!currentroom) continue;
    TheRoom& room = *currentroom;
    room.Kaddy = f->host;
    room.Kport = f->port;
    room.servername = f->caption;
    room.sessionNick = f->nick;
    room.ROOMINFOid = f->room;
    room.pendingScrollX = f->scrollX;
    room.pendingScrollY = f->scrollY;
    // A saved position of 0, 0 needs no restoring and leaves nothing pending.
    room.hasPendingScroll = f->scrollX != 0 || f->scrollY != 0;
    // A zoom is present only if it was chosen by hand or fitting was off, so the room is marked as
    // manually zoomed again and the next save keeps it.
    if (f->zoom) {
      room.pendingZoom = *f->zoom;
      room.hasPendingZoom = true;
      room.manualZoom = true;
    }
    room.serverMedia = StringUtils::filterMediaName(f->caption);
    room.error = true;  // its reconnect will dial it
    auto it = std::find(roomarray.begin(), roomarray.end(), currentroom);
    if (it != roomarray.end())
      if (auto strip = CustomTabPanelTabs1()) strip->caption(it - roomarray.begin(), f->caption);
    ChangeTabStatus(room, 4);
    // The views only: a tab not yet connected opens no archive file.
    room.logmsgViewsOnly(f->caption + " (" + f->host + ":" + std::to_string(f->port) + ") - " + Strings::reconnect(),
                         fw::Color::RGB(128, 128, 128));
    ++count;
  }
  if (count > 0 && !roomarray.empty()) {
    // Setting the strip's value normally switches the room by itself. The direct call covers a
    // missing strip or one already at 0, and does nothing if room 0 is already shown.
    if (auto strip = CustomTabPanelTabs1()) strip->setValue(0);
    ROOMchange(0);
  }
  tabsLog("[TABS] reopened " + std::to_string(count) + " tab(s)");
  return count;
}

// ---- tab auto-connect ----

void Main::StartTabAutoConnect() {
  if (!Pref::rememberTabs || !Pref::autoConnectTabs) {
    tabsLog("[TABS] not connecting them: reopen=" + fw::String::Str(Pref::rememberTabs) +
            " connect=" + fw::String::Str(Pref::autoConnectTabs));
    return;
  }
  if (roomarray.empty()) return;
  // The queue is rebuilt from the tabs open now, in strip order. It holds the rooms themselves,
  // not indexes, so moving or closing tabs later does not make it dial the wrong one.
  mAutoConnectQueue.clear();
  for (const auto& room : roomarray)
    if (room && !room->Kaddy.empty()) mAutoConnectQueue.push_back(room);
  if (mAutoConnectQueue.empty()) {
    tabsLog("[TABS] nothing to connect: no reopened tab has an address");
    return;
  }
  tabsLog("[TABS] connecting " + std::to_string(mAutoConnectQueue.size()) + " tab(s), one at a time");
  mAutoConnectNext = 0;
  mAutoConnectRoom.reset();
  if (!mAutoConnectTimer) {
    mAutoConnectTimer = std::make_shared<fw::Timer>();
    // The window owns the timer, so a strong pointer in the action would form a cycle and keep
    // both alive. With the weak one, a late tick after the window is gone does nothing.
    std::weak_ptr<fw::Window> self = weak_from_this();
    mAutoConnectTimer->Action = [self](fw::Timer&) {
      if (auto w = self.lock()) static_cast<Main&>(*w).TabAutoConnectTick();
    };
  }
  mAutoConnectTimer->SetPeriod(500);
  mAutoConnectTimer->SetRunMode(fw::Timer::Mode::Multiple);
}

// Ends the queue and forgets the room being waited for, but does not disconnect it.
void Main::StopTabAutoConnect() {
  if (mAutoConnectTimer) mAutoConnectTimer->SetRunMode(fw::Timer::Mode::Off);
  mAutoConnectRoom.reset();
  mAutoConnectQueue.clear();
  mAutoConnectNext = 0;
}

// Each tick either waits for the dial in progress or starts the next one, so two queued dials are
// not started in the same tick.
void Main::TabAutoConnectTick() {
  const int64_t now = MainTabsHooks::Get().Ticks();
  if (mAutoConnectRoom) {
    const std::shared_ptr<TheRoom> room = mAutoConnectRoom;
    const bool closed = std::find(roomarray.begin(), roomarray.end(), room) == roomarray.end();
    const auto outcome =
        SavedTabLine::DialOutcome(closed, room->fullyloggedin, room->error, now, int64_t(mAutoConnectDeadline));
    // No outcome yet means the dial is still running; the next tick asks again.
    if (!outcome) return;
    tabsLog("[TABS] " + room->Kaddy + ": " + *outcome);
    mAutoConnectRoom.reset();
    ++mAutoConnectNext;
  }
  // Entries that were closed, lost their address or could not be shown are passed over at once,
  // without waiting for another tick.
  for (;;) {
    if (mAutoConnectNext >= int64_t(mAutoConnectQueue.size())) {
      StopTabAutoConnect();
      if (!roomarray.empty()) {
        if (auto strip = CustomTabPanelTabs1()) strip->setValue(0);
        ROOMchange(0);
      }
      return;
    }
    const std::shared_ptr<TheRoom> entry = mAutoConnectQueue[size_t(mAutoConnectNext)];
    auto it = std::find(roomarray.begin(), roomarray.end(), entry);
    if (entry && it != roomarray.end() && !entry->Kaddy.empty()) {
      const int64_t index = it - roomarray.begin();
      if (auto strip = CustomTabPanelTabs1()) strip->setValue(index);
      ROOMchange(index);
      // The switch can let events run that close or change tabs, so the room is dialled only if it
      // really ended up as the shown one.
      if (currentroom == entry) {
        Globals::StallMark("autoconnect dial " + entry->Kaddy + " in");
        entry->reconnect();
        Globals::StallMark("autoconnect dial " + entry->Kaddy + " out");
        mAutoConnectRoom = entry;
        // The time is read again after reconnect returns, so time spent inside that call is not
        // taken from the limit. At tick 6000 the deadline becomes 7800.
        mAutoConnectDeadline = double(MainTabsHooks::Get().Ticks() + kDialTicks);
        return;
      }
    }
    ++mAutoConnectNext;
  }
}

// ---- unread badges ----

void Main::ApplyTabBadgePref() {
  if (Pref::showTabUnread) {
    StartTabBadgeTimer();
    return;
  }
  if (mTabBadgeTimer) mTabBadgeTimer->SetRunMode(fw::Timer::Mode::Off);
  auto strip = CustomTabPanelTabs1();
  if (!strip) return;
  // Counts are cleared on all tabs, but the strip is repainted only if a badge was actually drawn.
  bool shown = false;
  for (CustomTab& t : strip->tabs) {
    shown |= t.pendingShown != 0;
    t.pendingCount = t.pendingShown = 0;
  }
  if (shown) strip->Repaint();
}

void Main::StartTabBadgeTimer() {
  if (!mTabBadgeTimer) {
    mTabBadgeTimer = std::make_shared<fw::Timer>();
    std::weak_ptr<fw::Window> self = weak_from_this();
    mTabBadgeTimer->Action = [self](fw::Timer&) {
      if (auto w = self.lock()) static_cast<Main&>(*w).TabBadgeTick();
    };
  }
  mTabBadgeTimer->SetPeriod(5000);
  mTabBadgeTimer->SetRunMode(fw::Timer::Mode::Multiple);
}

// Messages between ticks change pendingCount alone. If it goes from 2 to 7, the badge jumps
// straight to 7 with one repaint, and a tick without differences paints nothing.
void Main::TabBadgeTick() {
  auto strip = CustomTabPanelTabs1();
  if (!strip) return;
  bool changed = false;
  for (CustomTab& t : strip->tabs)
    if (t.pendingShown != t.pendingCount) {
      t.pendingShown = t.pendingCount;
      changed = true;
    }
  if (changed) strip->Repaint();
}
