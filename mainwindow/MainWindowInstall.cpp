#include "mainwindow/MainWindowInstall.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "core/Pref.h"
#include "mainwindow/MainAccessor.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuState.h"
#include "mainwindow/tabs/CustomTabPanelTabs.h"
#include "mainwindow/toolbar/MainToolbar.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Label.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/roomview/RoomPaintJoin.h"
#include "platform/web/HTMLViewer.h"
#include "platform/gui/MenuItem.h"
#include "room/TheRoom.h"
#include "room/model/RoomModelHooks.h"
#include "room/model/RoomViewState.h"
#include "room/session/SessionHooks.h"
#include "room/session/TheRoomConnection.h"
#include "ui/Theme.h"
#include "ui/ThemeHooks.h"
#include "ui/WindowExtensions.h"
#include "ui/webviews/WebViewMac.h"
#include "room/model/DoorInfo.h"

namespace {
// The tab hooks answer from the open window and never make one: a session may run
// before the window exists or after it closed.
struct MainTabs : SessionHooks::Tabs {
  std::vector<TheRoom*> Rooms() override {
    std::vector<TheRoom*> rooms;
    if (auto w = MainIfOpen())
      for (const auto& r : w->roomarray) rooms.push_back(r.get());
    return rooms;
  }
  bool IsCurrentRoom(const TheRoom& room) override {
    auto w = MainIfOpen();
    return w && w->currentroom.get() == &room;
  }
  void ChangeTabStatus(TheRoom& room, int64_t status) override {
    if (auto w = MainIfOpen()) w->ChangeTabStatus(room, status);
  }
  void ConnectedUI(TheRoom& room) override {
    if (auto w = MainIfOpen()) w->ConnectedUI(room);
  }
  void DisconnectedUI(TheRoom& room) override {
    if (auto w = MainIfOpen()) w->DisconnectedUI(room);
  }
  void ShowOffline(TheRoom& room) override {
    if (auto w = MainIfOpen()) w->ShowOffline(room);
  }
  void UpdateTitle() override {
    if (auto w = MainIfOpen(); w && w->currentroom) w->updatetitle();
  }
  void SelectRoom(TheRoom& room) override {
    auto w = MainIfOpen();
    if (!w) return;
    for (const auto& r : w->roomarray)
      if (r.get() == &room) w->ROOMChange(r);
  }
  void HistoryAdd(const std::string& caption, const std::string& tag) override {
    if (auto w = MainIfOpen()) w->HistoryAdd(caption, tag);
  }
  bool OperatorChecked() override { return RoomViewState::Shared().operatorOn; }
  void OperatorStatusGained(TheRoom&) override {
    MenuState::SetChecked("OptionsOperator", true);
    if (auto& open = MainWindowServices::Current().opmenuopen) open();
    else if (auto& bar = MainMenuBar::Menu()) MainMenuBar::InsertOperatorMenu(*bar);
  }
  void SetAuthoringButtonEnabled(bool enabled) override {
    if (auto w = MainIfOpen())
      if (auto bar = w->MainToolbar1()) bar->ButtonEnabled(Strings::authoringmode(), enabled);
  }
};

// The tab of a room: its index in the window's rooms, -1 when it has none.
int64_t tabOf(const class Main& w, const TheRoomModel& model) {
  for (size_t i = 0; i < w.roomarray.size(); ++i)
    if (static_cast<const TheRoomModel*>(w.roomarray[i].get()) == &model) return int64_t(i);
  return -1;
}

// What a theme switch recolours of the main window: only a window that is open already.
void installThemeChrome() {
  ThemeHooks::MainExists = [] { return MainIfOpen() != nullptr; };
  ThemeHooks::ClearMainBackColor = [] {
    if (auto w = MainIfOpen()) w->SetBackColor(std::nullopt);
  };
  ThemeHooks::ChatInputField = []() -> fw::TextField* {
    auto w = MainIfOpen();
    return w ? w->TextField2().get() : nullptr;
  };
  ThemeHooks::PopulationLabel = []() -> fw::Label* {
    auto w = MainIfOpen();
    return w ? w->population().get() : nullptr;
  };
  ThemeHooks::StatusLabel = []() -> fw::Label* {
    auto w = MainIfOpen();
    return w ? w->StaticText2().get() : nullptr;
  };
  ThemeHooks::SetWhisperStatusOfCurrentRoom = [] {
    auto w = MainIfOpen();
    if (!w || !w->currentroom || !w->currentroom->IsConnected()) return false;
    w->currentroom->setWhisperStatus();
    return true;
  };
  auto& services = MainWindowServices::Current();
  services.ThemeColor = [](const std::string& role) -> std::optional<fw::Color> { return Theme::GetColor(role); };
  // The menu bar's and tooltip's fixed look and the themed scroll bars, as the window opens.
  services.InjectMenubarCSS = [](class Main&) { WindowExtensions::InjectLinuxMenubarCSS(); };
  services.InjectTooltipCSS = [](class Main&) { WindowExtensions::InjectLinuxTooltipCSS(); };
  services.ApplyScrollbarCSS = [](class Main&) { WindowExtensions::ApplyLinuxScrollbarCSS(); };
}

bool isShown(const TheRoomModel& model) {
  auto w = MainIfOpen();
  return w && w->currentroom && static_cast<const TheRoomModel*>(w->currentroom.get()) == &model;
}
}  // namespace

void InstallMainWindowHooks() {
  SessionHooks::Install(std::make_shared<MainTabs>());
  InstallRoomPaintJoin();
  installThemeChrome();
  auto& h = RoomModelHooks::Current();
  h.IsShownRoom = isShown;
  h.UpdateTitle = [] {
    if (auto w = MainIfOpen(); w && w->currentroom) w->updatetitle();
  };
  h.UpdateEnvironment = [] {
    if (auto w = MainIfOpen()) w->UpdateEnvironment();
  };
  h.SetPopulation = [](const std::string& text) {
    if (auto w = MainIfOpen())
      if (auto label = w->population()) label->SetText(text);
  };
  h.Blegging = [] {
    auto w = MainIfOpen();
    return w && w->blegging;
  };
  h.SetTabCaption = [](TheRoomModel& model, const std::string& caption) {
    auto w = MainIfOpen();
    if (!w) return;
    if (auto strip = w->CustomTabPanelTabs1()) strip->caption(tabOf(*w, model), caption);
  };
  h.ToolbarButtonEnabled = [](const std::string& caption, bool enabled) {
    if (auto w = MainIfOpen())
      if (auto bar = w->MainToolbar1()) bar->ButtonEnabled(caption, enabled);
  };
  Pref::GetMenuCheck = [](const std::string& name) -> std::optional<bool> {
    if (auto item = MenuState::Item(name)) return item->Checked();
    return std::nullopt;
  };
  Pref::SetMenuCheck = [](const std::string& name, bool checked) { MenuState::SetChecked(name, checked); };
  Pref::MainToolbarIds = []() -> std::optional<Pref::TextList> {
    auto w = MainIfOpen();
    auto bar = w ? w->MainToolbar1() : nullptr;
    if (!bar) return std::nullopt;
    Pref::TextList ids;
    for (const auto& b : bar->buttons) ids.push_back(b->iconname);
    return ids;
  };
  Pref::SetToolbarCustomColor = [](fw::Color colour) {
    if (auto w = MainIfOpen())
      if (auto bar = w->MainToolbar1()) {
        bar->hasCustomColor = true;
        bar->customColor = colour;
        bar->reDraw();
      }
  };
  Pref::AskAlert = [](const std::string& message, const std::string& first, const std::string& second) {
    auto w = MainIfOpen();
    return Globals::ShowStandardAlert(w.get(), fw::MessageDialog::Caution, message, "", first, second, "");
  };
  Pref::FocusRoom = [] {
    if (auto w = MainIfOpen())
      if (auto view = w->ChatEnvironment1(); view && view->bg) view->bg->SetFocus();
  };
  Globals::MainWindow = []() -> std::shared_ptr<fw::Window> {
    if (Globals::MainClosed) return MainIfOpen();
    return Main();
  };
  // An address to open goes to the shown tab, or to a new tab when one is asked for.
  Globals::CurrentConnection = []() -> std::shared_ptr<Globals::ConnectionTarget> {
    auto w = MainIfOpen();
    if (!w || !w->currentroom) return nullptr;
    return std::make_shared<TheRoomConnection>(w->currentroom);
  };
  Globals::AppendConnectionTab = [] {
    if (auto w = MainIfOpen()) w->ROOMappend(false);
  };
  // Only a page whose spot asked to keep the keyboard holds it; any other goes back to the room.
  Globals::ShownRoomWebFocusHeld = [] {
    auto w = MainIfOpen();
    if (!w || !w->currentroom) return false;
    const auto spots = w->currentroom->door;
    for (const auto& d : spots)
      if (d && d->webKeepFocus && d->webViewerActive && d->webViewHandle >= 0 && WebViewMac::IsViewFocused(d->webViewHandle))
        return true;
    return false;
  };
  Globals::MainDebugEnabled = [] {
    auto w = MainIfOpen();
    return w && w->DebugEnabled;
  };
  Globals::MainBetaDebugEnabled = [] {
    auto w = MainIfOpen();
    return w && w->BetaDebugEnabled;
  };
}

void UninstallMainWindowHooks() {
  SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>());
  UninstallRoomPaintJoin();
  ThemeHooks::MainExists = nullptr;
  ThemeHooks::ClearMainBackColor = nullptr;
  ThemeHooks::ChatInputField = nullptr;
  ThemeHooks::PopulationLabel = ThemeHooks::StatusLabel = nullptr;
  ThemeHooks::SetWhisperStatusOfCurrentRoom = nullptr;
  auto& services = MainWindowServices::Current();
  services.ThemeColor = nullptr;
  services.InjectMenubarCSS = services.InjectTooltipCSS = services.ApplyScrollbarCSS = nullptr;
  auto& h = RoomModelHooks::Current();
  h.IsShownRoom = nullptr;
  h.UpdateTitle = nullptr;
  h.UpdateEnvironment = nullptr;
  h.SetPopulation = nullptr;
  h.Blegging = nullptr;
  h.SetTabCaption = nullptr;
  h.ToolbarButtonEnabled = nullptr;
  Pref::GetMenuCheck = nullptr;
  Pref::SetMenuCheck = nullptr;
  Pref::MainToolbarIds = nullptr;
  Pref::SetToolbarCustomColor = nullptr;
  Pref::FocusRoom = nullptr;
  Pref::AskAlert = nullptr;
  Globals::MainWindow = nullptr;
  Globals::CurrentConnection = nullptr;
  Globals::AppendConnectionTab = nullptr;
  Globals::ShownRoomWebFocusHeld = nullptr;
  Globals::MainDebugEnabled = nullptr;
  Globals::MainBetaDebugEnabled = nullptr;
}
