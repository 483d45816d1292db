// The tab, layout and chat bar operations of the window in their basic form: a tab per
// room, the room view sized to the room within the window, scroll bars when the room is
// larger, and the tab session's lines. The tab and room view code fills them out.
#include <algorithm>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/tabs/CustomTabPanelTabs.h"
#include "mainwindow/toolbar/MainToolbar.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "ui/chatlog/ClassicLogInstall.h"

int64_t Main::roomDisplayWidth() const {
  return currentroom ? int64_t(double(currentroom->CurrentBGWidth) * currentroom->zoom) : 0;
}
int64_t Main::roomDisplayHeight() const {
  return currentroom ? int64_t(double(currentroom->CurrentBGHeight) * currentroom->zoom) : 0;
}

bool Main::ChatBarCompact() const { return Pref::chatBarCompact; }

int64_t Main::ToolbarHeight() const {
  auto bar = MainToolbar1();
  return bar && bar->Visible() ? bar->Height() : 0;
}

void Main::ROOMappend(bool first) {
  (void)first;
  auto room = std::make_shared<TheRoom>();
  roomarray.push_back(room);
  currentroom = room;
  mFitArmed = true;
  LinuxSplashResizeAgain();
  if (auto tabs = CustomTabPanelTabs1()) {
    const bool several = roomarray.size() > 1;
    tabs->appendTab(Strings::untitled(), tabs->tab_offline, several);
    if (several && !tabs->closeBox(0)) tabs->closeBox(0, true);
  }
  ClassicLogs::AppendRoom(*room);  // the tab's view in the classic chat log window
  swapOPERATORMENU();
  updatetitle();
}

void Main::ROOMchange(int64_t index) {
  if (index < 0 || index >= int64_t(roomarray.size())) return;
  const double started = fw::Microseconds();
  mTsResizedN = mTsPumpN = mTsPumpCut = 0;
  mTsResizedUs = mTsPumpUs = 0;
  currentroom = roomarray[size_t(index)];
  mBandText.clear();
  mTabSwitchFit = true;
  Resizer(false, true, false);
  mTabSwitchFit = false;
  if (!mTabSwitchKeepsFocus)
    if (auto field = TextField2(); field && field->Visible()) field->SetFocus();
  ChangeTabStatus(*currentroom, 1);
  ShowTabChatState();
  ClassicLogs::ShowRoom(*currentroom);  // the classic chat log window shows this tab's view
  swapOPERATORMENU();
  swapUSERROOMSLIST();
  updatetitle();
  UpdateEnvironment();
  Globals::DebugLogCat(Globals::UI,
                       "[TABSWITCH] ms total=" + std::to_string(int64_t((fw::Microseconds() - started) / 1000)) +
                           " resized=" + std::to_string(mTsResizedN) + " pumped=" + std::to_string(mTsPumpN) +
                           " cut=" + std::to_string(mTsPumpCut) + " lean=" + (FitLean ? "1" : "0"),
                       fw::Color::RGB(0, 0x88, 0xCC));
}

void Main::ROOMChange(const std::shared_ptr<TheRoom>& room) {
  auto it = std::find(roomarray.begin(), roomarray.end(), room);
  if (it == roomarray.end()) return;
  if (auto tabs = CustomTabPanelTabs1()) tabs->setValue(it - roomarray.begin());
}

void Main::Resizer(bool a, bool b, bool c) {
  interfaceBusy = true;
  if (!a) {
    fuckerSnatch = true;
    auto snap = ViewSnapWindowtoRoomSize();
    if (snap && snap->Checked() && !Pref::Maximized) SnapWindowSize(c);
  }
  auto view = ChatEnvironment1();
  if (view) {
    const int64_t top = ToolbarHeight() + (CustomTabPanelTabs1() ? CustomTabPanelTabs1()->Height() : 0);
    const int64_t roomW = roomDisplayWidth(), roomH = roomDisplayHeight();
    const int64_t availW = std::max<int64_t>(0, Width());
    const int64_t availH = std::max<int64_t>(0, Height() - top - ChatBoxAreaNeeded());
    const int64_t w = roomW > 0 ? std::min(roomW, availW) : availW;
    const int64_t h = roomH > 0 ? std::min(roomH, availH) : availH;
    view->SetBounds(0, top, w, h);
    if (roomW > 0 && roomH > 0) view->bg->SetBounds(view->bg->Left(), view->bg->Top(), roomW, roomH);
  }
  if (b) SetScrollBars();
  if (view) view->SetEnvoLocation(view->bg->Left(), view->bg->Top(), a);
  interfaceBusy = false;
  fuckerSnatch = false;
  RepairChatBarIfLost();
}

void Main::SetScrollBars() {
  interfaceBusy = true;
  auto view = ChatEnvironment1();
  auto v = vBar(), h = hBar();
  if (!view || !v || !h) return;
  const int64_t overW = roomDisplayWidth() - view->Width(), overH = roomDisplayHeight() - view->Height();
  h->SetVisible(overW > 0);
  v->SetVisible(overH > 0);
  if (overW > 0) {
    h->SetBounds(view->Left(), view->Top() + view->Height(), view->Width(), 16);
    h->SetMaximum(overW);
  } else {
    h->SetValue(0);
  }
  if (overH > 0) {
    v->SetBounds(view->Left() + view->Width(), view->Top(), 16, view->Height());
    v->SetMaximum(overH);
  } else {
    v->SetValue(0);
  }
  view->bg->SetBounds(-h->Value(), -v->Value(), view->bg->Width(), view->bg->Height());
  SyncScrollSkins(false);
}

void Main::SyncScrollSkins(bool force) {
  (void)force;
  auto v = vBar(), h = hBar();
  if (auto skin = vBarSkin(); skin && v) {
    skin->SetBounds(v->Left(), v->Top(), v->Width(), v->Height());
    skin->SetVisible(v->Visible());
  }
  if (auto skin = hBarSkin(); skin && h) {
    skin->SetBounds(h->Left(), h->Top(), h->Width(), h->Height());
    skin->SetVisible(h->Visible());
  }
}

void Main::ApplyFitZoom(bool live) {
  (void)live;
  if (!mFitArmed || fuckerSnatch) return;
}

void Main::UpdateFitMinimums() { SetMinimumSize(150, 200); }

void Main::EndLiveResize() {
  LiveResizing = false;
  if (!IsClosed() && currentroom) UpdateEnvironment();
}

void Main::SaveTabSession() {
  if (!Pref::rememberTabs) return;
  Pref::TextList lines;
  for (const auto& room : roomarray) {
    if (!room || room->Kaddy.empty()) continue;
    lines.push_back("keldar://" + room->Kaddy + ":" + std::to_string(room->Kport) + "/" +
                    std::to_string(room->ROOMINFOid));
  }
  Pref::savedTabs = lines;
}

void Main::StopTabAutoConnect() {
  if (mAutoConnectTimer) mAutoConnectTimer->SetRunMode(fw::Timer::Mode::Off);
  mAutoConnectQueue.clear();
  mAutoConnectNext = 0;
  mAutoConnectRoom.reset();
}

void Main::ApplyTabBadgePref() {
  if (Pref::showTabUnread) {
    if (!mTabBadgeTimer) {
      mTabBadgeTimer = std::make_shared<fw::Timer>();
      mTabBadgeTimer->SetPeriod(5000);
      mTabBadgeTimer->Action = [this](fw::Timer&) {
        auto tabs = CustomTabPanelTabs1();
        if (!tabs) return;
        bool changed = false;
        for (CustomTab& t : tabs->tabs)
          if (t.pendingShown != t.pendingCount) {
            t.pendingShown = t.pendingCount;
            changed = true;
          }
        if (changed) tabs->Invalidate(false);
      };
    }
    mTabBadgeTimer->SetRunMode(fw::Timer::Mode::Multiple);
  } else {
    if (mTabBadgeTimer) mTabBadgeTimer->SetRunMode(fw::Timer::Mode::Off);
    if (auto tabs = CustomTabPanelTabs1())
      for (CustomTab& t : tabs->tabs) t.pendingShown = 0;
  }
}
