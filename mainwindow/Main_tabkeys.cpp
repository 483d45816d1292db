// The Operator menu and the lists following the shown tab, Ctrl+Tab between tabs, the
// auto-reconnect settings and the idle event.
#include <any>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuState.h"
#include "mainwindow/tabs/CustomTabPanelTabs.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/MenuItem.h"
#include "room/TheRoom.h"
#include "room/model/RoomViewState.h"

namespace {
// Turns keyboard state into tab moves and brings the menus and lists in line with currentroom. Key
// reads go through the Globals hooks when those are set, otherwise to the platform's keyboard.
// TabTabs recognises the key and GoToNextTab moves the strip's value, whose change event then does
// the real switch. The auto-reconnect methods store the limits first and act on the stored values
// afterwards.
bool held(int64_t code) { return Globals::AsyncKeyDown ? Globals::AsyncKeyDown(code) : fw::Keyboard::AsyncKeyDown(code); }
bool controlHeld() { return Globals::AsyncControlKey ? Globals::AsyncControlKey() : fw::Keyboard::AsyncControlKey(); }
bool shiftHeld() { return held(fw::Keyboard::kShift) || held(fw::Keyboard::kRightShift); }
}  // namespace

void Main::swapOPERATORMENU() {
  if (!currentroom) throw fw::NilObjectException("no shown room");
  auto& services = MainWindowServices::Current();
  if (isAuthoring() && services.SetAuthorMode) services.SetAuthorMode();
  // Bit 0 marks an operator: a status of 3 gives 3 & 1 = 1, a status of 2 gives 0. The menu is
  // touched only when this differs from operatorOn.
  const bool op = (currentroom->currentUserStatus & 1) != 0;
  const bool checked = RoomViewState::Shared().operatorOn;
  if (op && !checked) {
    MenuState::SetChecked("OptionsOperator", true);
    if (services.opmenuopen) services.opmenuopen();
    else if (auto bar = MenuBar()) MainMenuBar::InsertOperatorMenu(*bar);
    Event_EnableMenuItems();
  } else if (!op && checked) {
    MenuState::SetChecked("OptionsOperator", false);
    if (services.opmenuclose) services.opmenuclose();
    else if (auto bar = MenuBar()) MainMenuBar::RemoveOperatorMenu(*bar);
    Event_EnableMenuItems();
  }
  if (RoomViewState::Shared().roomInfoOpen && services.CloseAuthorWindow) services.CloseAuthorWindow();
}

void Main::swapUSERROOMSLIST() {
  if (!currentroom) throw fw::NilObjectException("no shown room");
  auto users = OptionsFindUsers();
  const std::any tag = users ? users->Tag() : std::any();
  // The pointer form of any_cast gives null for a tag of another type, so the value cast after it
  // cannot throw.
  const bool listOpen = tag.has_value() && std::any_cast<bool>(&tag) && std::any_cast<bool>(tag);
  if (listOpen && currentroom->fullyloggedin) {
    currentroom->sendRoomListRequest();
    currentroom->sendUserListRequest();
  }
  auto sounds = OptionsSoundsWindow();
  if (sounds && sounds->Checked())
    if (auto& list = MainWindowServices::Current().ListSounds) list();
}

bool Main::TabTabs(const std::string& key, bool keepFocus) {
  if (!controlHeld()) return false;
  // Either character is accepted, but the direction comes from Shift alone.
  if (key != "\t" && key != std::string(1, char(25))) return false;
  GoToNextTab(shiftHeld(), keepFocus);
  return true;
}

void Main::GoToNextTab(bool backwards, bool keepFocus) {
  auto strip = CustomTabPanelTabs1();
  if (!strip) return;
  const int64_t n = strip->tabCount();
  if (n < 2) return;
  int64_t i = strip->value();
  // With 3 tabs, forward from 2 reaches 3 and wraps to 0; backward from 0 reaches -1 and wraps to
  // 2.
  if (backwards) {
    if (--i < 0) i = n - 1;
  } else if (++i >= n) {
    i = 0;
  }
  // ROOMchange runs inside setValue and reads this flag, so it must be set before the call and
  // cleared on both ways out. Left set, it would keep later switches from focusing the text field.
  mTabSwitchKeepsFocus = keepFocus;
  try {
    strip->setValue(i);
  } catch (...) {
    mTabSwitchKeepsFocus = false;
    throw;
  }
  mTabSwitchKeepsFocus = false;
}

// Negative minutes, or tries below 1, leave the stored value alone: (0, 0) stops reconnecting but
// keeps the old number of tries.
void Main::SetAutoReconnect(int64_t minutes, int64_t tries) {
  if (minutes >= 0) Pref::autoReconnectMinutes = minutes;
  if (tries > 0) Pref::autoReconnectTries = tries;
  Pref::LoadSavePrefs(false);
  StopAutoReconnectsIfOff();
}

void Main::StopAutoReconnectsIfOff() {
  if (Pref::autoReconnectMinutes != 0) return;
  for (const auto& room : roomarray)
    if (room) room->StopAutoReconnect();
}

void Main::TriggerIdleEvents() {
  for (const auto& room : roomarray)
    if (room) room->triggerEvents("IDLE");
}
