// The connection tabs: opening a tab with a fresh room, closing one, the strip's events,
// and the switch of the shown room with its "[TABSWITCH]" timing line.
//
// The strip raises its tab change inside appendTab and inside setting its value, so the
// switch is re-entered from within itself; a request for the room already shown does
// nothing. The switch may let the loop run (the window snap), and a pumped event may
// close a tab meanwhile: the rooms are held by shared_ptr for the whole switch, and
// roomarray is read afresh after each step that can pump.
#include <algorithm>
#include <any>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/PerfLog.h"
#include "core/Pref.h"
#include "core/PrefWatch.h"
#include "core/Strings.h"
#include "host/web_commands.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainTabsHooks.h"
#include "mainwindow/MainWindowServices.h"
#include "ui/chatlog/ClassicLogInstall.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuState.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/tabs/CustomTabPanelTabs.h"
#include "mainwindow/toolbar/MainToolbar.h"
#include "platform/base/String.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/TextField.h"
#include "props/PropCache.h"
#include "room/model/DoorInfo.h"
#include "room/TheRoom.h"
#include "ui/controls/ToolTip2.h"

namespace {
constexpr fw::Color kSwitchOrange = fw::Color::RGB(0xFF, 0x8C, 0x00);

bool menuTagTrue(const std::shared_ptr<fw::MenuItem>& item) {
  if (!item) return false;
  const std::any& tag = item->Tag();
  const bool* b = std::any_cast<bool>(&tag);
  return b && *b;
}

int64_t activeEmbeds(const TheRoom* room) {
  if (!room) return 0;
  int64_t n = 0;
  for (const auto& d : room->door)
    if (d && d->webViewerActive) ++n;
  return n;
}

std::string ms(double fromUs, double toUs) { return fw::String::Format((toUs - fromUs) / 1000.0, "0.0"); }
}  // namespace

void Main::ROOMappend(bool firstTab) {
  ShowHideWebViewers(false);
  auto room = std::make_shared<TheRoom>();
  // In the tab list before anything can fail: the current room is always one of the tabs.
  roomarray.push_back(room);
  currentroom = room;
  updatetitle();
  if (auto splash = MainTabsHooks::Get().Splash(room->GraphicsToggle)) room->SetBackground(splash);
  else room->resetBufferGraphics();
  auto strip = CustomTabPanelTabs1();
  if (strip) {
    strip->appendTab(Strings::untitled(), strip->tab_offline, roomarray.size() > 1);
    if (roomarray.size() > 1 && !strip->closeBox(0)) strip->closeBox(0, true);
  }
  auto& hooks = MainTabsHooks::Get();
  ClassicLogs::AppendRoom(*room);  // the tab's view in the classic chat log window
  room->usercount();
  room->setWhisperStatus();
  swapOPERATORMENU();
  room->backforthbuttonenabler();
  if (menuTagTrue(OptionsFindUsers())) hooks.UsersPanelSyncOperator();
  if (!firstTab) {
    mFitArmed = true;
    ApplyRoomFit();
    UpdateEnvironment();
  } else {
    LinuxSplashResizeAgain();
  }
  hooks.ChatLogSwitchToRoom(*room);
}

void Main::ROOMChange(const std::shared_ptr<TheRoom>& room) {
  auto it = std::find(roomarray.begin(), roomarray.end(), room);
  if (it == roomarray.end()) return;
  if (auto strip = CustomTabPanelTabs1()) strip->setValue(it - roomarray.begin());
}

void Main::ROOMremove(int64_t index) {
  if (index < 0 || index >= int64_t(roomarray.size())) return;
  // Held here until the end: the switch below still reads it as the old room.
  std::shared_ptr<TheRoom> room = roomarray[size_t(index)];
  auto& hooks = MainTabsHooks::Get();
  if (room) {
    hooks.ChatLogRemoveRoomBuffer(*room);
    room->Destroy();
  }
  roomarray.erase(roomarray.begin() + index);
  if (auto strip = CustomTabPanelTabs1()) ROOMchange(strip->value());
  PropM::CacheRemoveProp(false, true);
}

void Main::ROOMchange(int64_t index) {
  if (index < 0 || index >= int64_t(roomarray.size())) return;
  // Both rooms stay alive for the whole switch, whatever a pumped event closes.
  const std::shared_ptr<TheRoom> next = roomarray[size_t(index)];
  if (!next || next == currentroom) return;
  const std::shared_ptr<TheRoom> old = currentroom;
  auto& hooks = MainTabsHooks::Get();

  interfaceBusy = true;
  if (Globals::AuthorSpotTip) Globals::AuthorSpotTip->HideNow();
  Globals::CloseHelpTag();
  const double t0 = fw::Microseconds();
  PerfLog::TabBegin();
  const int64_t webout = activeEmbeds(old.get());
  auto snap = ViewSnapWindowtoRoomSize();
  if (snap && snap->Checked() && !Pref::Maximized) fuckerSnatch = true;
  ShowHideWebViewers(false);
  const double t1 = fw::Microseconds();

  auto h = hBar();
  auto v = vBar();
  if (old) {
    old->savedScrollX = h ? h->Value() : 0;
    old->savedScrollY = v ? v->Value() : 0;
    old->ReleaseOffScreenPictures();
  }
  currentroom = next;
  const int64_t webin = activeEmbeds(next.get());
  auto strip = CustomTabPanelTabs1();
  if (strip && index < strip->tabCount()) {
    CustomTab& tab = strip->tabs[size_t(index)];
    if (tab.pendingShown > 0 || tab.pendingCount > 0) {
      tab.pendingCount = tab.pendingShown = 0;
      strip->Repaint();
    }
  }
  const double t2 = fw::Microseconds();

  mTsResizedN = mTsPumpN = mTsPumpCut = 0;
  mTsResizedUs = mTsPumpUs = 0;
  mTabSwitchFit = true;
  if (next->needsRoomFit) {
    next->needsRoomFit = false;
    ApplyRoomFit();
  } else {
    Resizer(false, true, false);
  }
  mTabSwitchFit = false;
  // The fit may have let the loop run: a tab closed meanwhile has switched on its own.
  if (currentroom != next) return;
  interfaceBusy = true;  // the relayout cleared it; the switch is not done yet
  if (h) h->SetValue(next->savedScrollX);
  if (v) v->SetValue(next->savedScrollY);
  const double t3 = fw::Microseconds();

  UpdateEnvironment();
  const double t4 = fw::Microseconds();
  ShowHideWebViewers(true);
  // Pages that gave their view away while the tab was hidden come back with it.
  WEBEMBEDCommandOps::RebuildRecycled(*next);
  RepaintBehindTransparentEmbeds();
  const double t5 = fw::Microseconds();

  if (next->IsConnected()) ChangeTabStatus(*next, 1);
  ShowTabChatState();
  ClassicLogs::ShowRoom(*next);  // the classic chat log window shows this tab's view
  Globals::StallMark("tab: operator menu in");
  swapOPERATORMENU();
  const double t6 = fw::Microseconds();
  Globals::StallMark("tab: operator menu out, user/room lists in");
  swapUSERROOMSLIST();
  const double t7 = fw::Microseconds();
  Globals::StallMark("tab: user/room lists out");

  next->backforthbuttonenabler();
  if (auto bar = MainToolbar1()) bar->ButtonEnabled(Strings::authoringmode(), next->isOperator());
  if (!mTabSwitchKeepsFocus)
    if (auto field = TextField2(); field && field->Visible()) field->SetFocus();
  mBandText.clear();
  const double t8 = fw::Microseconds();

  next->usercount();
  next->setWhisperStatus();
  if (auto multi = btnMultiWhisper()) {
    multi->SetEnabled(next->fullyloggedin);
    multi->SetValue(next->multiWhisperOn);
  }
  RefreshGroupPM();
  updatetitle();
  SetBGcursor(hooks.ScriptCursor(*next));
  const double t9 = fw::Microseconds();

  // The tab's index now, which a tab closed by a pumped event may have moved.
  const auto at = std::find(roomarray.begin(), roomarray.end(), next);
  if (at == roomarray.end()) {
    interfaceBusy = false;
    return;
  }
  hooks.ChatLogSwitchToRoom(*next);
  const double t10 = fw::Microseconds();

  Pref::SetCurrentDecoration(next->lastDecoID >= 0 ? next->lastDecoID : 0);
  // The open windows that show the shown connection's name look again, whether or not the
  // decoration changed with the tab.
  PrefWatch::Changed();
  if (auto deco = WindowDecorations()) deco->SetChecked(next->lastDecoID > 0);
  const double t11 = fw::Microseconds();

  interfaceBusy = false;
  try {
    if (auto view = ChatEnvironment1(); view && view->bg) view->bg->Invalidate(false);
  } catch (...) {
  }
  try {
    if (auto bar = MainToolbar1()) bar->reDraw();
    if (strip) strip->Invalidate(false);
  } catch (...) {
  }
  const double t12 = fw::Microseconds();

  auto view = ChatEnvironment1();
  auto bar = MainToolbar1();
  const std::string line =
      "[TABSWITCH] ms total=" + ms(t0, t12) + " hide=" + ms(t0, t1) + " badge=" + ms(t1, t2) + " fit=" + ms(t2, t3) +
      " envo=" + ms(t3, t4) + " show=" + ms(t4, t5) + " lists=" + ms(t5, t9) + "(op=" + ms(t5, t6) +
      " ul=" + ms(t6, t7) + " ui=" + ms(t7, t8) + " uc=" + ms(t8, t9) + ")" + " logs=" + ms(t9, t10) +
      " rest=" + ms(t10, t11) + " paint=" + ms(t11, t12) + " reuse=0" + " rsz=" + std::to_string(mTsResizedN) +
      "/" + fw::String::Format(mTsResizedUs / 1000.0, "0.0") + " lean=" + (FitLean ? "1" : "0") +
      " tabs=" + std::to_string(roomarray.size()) + " webout=" + std::to_string(webout) +
      " webin=" + std::to_string(webin) + " bg=" + std::to_string(view && view->bg ? view->bg->Width() : 0) + "x" +
      std::to_string(view && view->bg ? view->bg->Height() : 0) + " bar=" + std::to_string(bar ? bar->Width() : 0) +
      "x" + std::to_string(bar ? bar->Height() : 0) + " pump=" + std::to_string(mTsPumpN) + "/" +
      fw::String::Format(mTsPumpUs / 1000.0, "0.0") + " cut=" + std::to_string(mTsPumpCut);
  Globals::DebugLogCat(Globals::UI, line, kSwitchOrange);
  PerfLog::TabEnd(next.get(), webin);
  if (menuTagTrue(OptionsFindUsers())) hooks.UsersPanelSyncOperator();
}

// ---- the strip's events ----

void Main::CustomTabPanelTabs1_TabChanged(int64_t index) { ROOMchange(index); }

bool Main::CustomTabPanelTabs1_CancelRemoveTab(int64_t) { return roomarray.size() == 1; }

void Main::CustomTabPanelTabs1_TabRemoved(int64_t index) {
  if (auto strip = CustomTabPanelTabs1(); strip && strip->tabCount() == 1) strip->closeBox(0, false);
  ROOMremove(index);
}

void Main::CustomTabPanelTabs1_TabsReordered(int64_t from, int64_t to) {
  const int64_t last = int64_t(roomarray.size()) - 1;
  if (from < 0 || from > last || to < 0 || to > last || from == to) return;
  auto room = roomarray[size_t(from)];
  roomarray.erase(roomarray.begin() + from);
  roomarray.insert(roomarray.begin() + to, room);
}

// ---- what a session's connect and disconnect change ----

void Main::ConnectedUI(TheRoom& room) {
  if (auto view = ChatEnvironment1(); view && view->bg) view->bg->SetMouseCursor(nullptr);
  // A new connection starts without operator rights, whatever the Operator item showed:
  // the menu, the authoring button and the spot tip go with them.
  MenuState::SetChecked("OptionsOperator", false);
  if (auto& close = MainWindowServices::Current().opmenuclose) close();
  else if (auto bar = MenuBar()) MainMenuBar::RemoveOperatorMenu(*bar);
  // The group PM toggle starts over with the shown connection's every connect and drop.
  if (currentroom.get() == &room) ResetGroupPM(room, false);
}

void Main::DisconnectedUI(TheRoom& room) {
  if (currentroom.get() == &room) ResetGroupPM(room, true);
}

void Main::ShowOffline(TheRoom& room) {
  if (auto splash = MainTabsHooks::Get().Splash(room.GraphicsToggle)) room.SetBackground(splash);
  else room.resetBufferGraphics();
  if (currentroom.get() != &room) return;
  Resizer(false, true, false);
  if (auto view = ChatEnvironment1(); view && view->bg) view->bg->SetMouseCursor(fw::MouseCursor::FingerPointer());
  UpdateEnvironment();
}
