// The File menu's tab and connection commands, the auto-reconnect settings and "Add to
// Bookmarks": each acts on the shown tab through the window's tab helpers or the tab's
// connection.
#include "mainwindow/Main.h"
#include "mainwindow/tabs/CustomTabPanelTabs.h"
#include "platform/base/Exceptions.h"
#include "room/TheRoom.h"

namespace {
TheRoom& shown(const std::shared_ptr<TheRoom>& room) {
  if (!room) throw fw::NilObjectException("no shown room");
  return *room;
}
}  // namespace

bool Main::_FileNewTab_Action() {
  ROOMappend(false);
  return true;
}

bool Main::_FileCloseTab_Action() {
  for (int64_t n = int64_t(roomarray.size()) - 1; n >= 0; --n) {
    if (roomarray[size_t(n)] != currentroom) continue;
    // The strip asks the window first, which keeps the last tab open.
    if (auto strip = CustomTabPanelTabs1()) strip->removeTab(n);
    break;
  }
  return true;
}

bool Main::_FileNextTab_Action() {
  GoToNextTab(false, false);
  return true;
}

bool Main::_FilePreviousTab_Action() {
  GoToNextTab(true, false);
  return true;
}

bool Main::_FileDisconnect_Action() {
  TheRoom& room = shown(currentroom);
  room.StopAutoReconnect();
  room.disconnect();
  ChangeTabStatus(room, 4);
  return true;
}

bool Main::_FileReconnect_Action() {
  TheRoom& room = shown(currentroom);
  if (room.AutoReconnectPending()) room.AutoReconnectNow();
  else room.reconnect();
  return true;
}

bool Main::_FileAROff_Action() { return SetAutoReconnect(0, 0), true; }
bool Main::_FileAR1_Action() { return SetAutoReconnect(1, 0), true; }
bool Main::_FileAR2_Action() { return SetAutoReconnect(2, 0), true; }
bool Main::_FileAR5_Action() { return SetAutoReconnect(5, 0), true; }
bool Main::_FileARTries3_Action() { return SetAutoReconnect(-1, 3), true; }
bool Main::_FileARTries5_Action() { return SetAutoReconnect(-1, 5), true; }
bool Main::_FileARTries10_Action() { return SetAutoReconnect(-1, 10), true; }

bool Main::_BookMarksAddtoBookmarks_Action() {
  addcurrentkeldartobookmarks();
  return true;
}
