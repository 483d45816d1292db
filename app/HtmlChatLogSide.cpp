// The HTML chat log window in the running program: room chat's lines, the start-up's chat
// log step, the View menu's Chat Log item and the switch between the two kinds of log, the
// text size steps, and the page's commands that reach the main window.
#include "app/HtmlChatLogSide.h"

#include <memory>

#include "app/ForwardingAppMenuServices.h"
#include "app/StartupServices.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "platform/gui/Application.h"
#include "platform/gui/MenuItem.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "ui/htmllog/ChatLogPrototype.h"
#include "ui/htmllog/HtmlLogInstall.h"

namespace {

void showHtml() { ChatLogPrototypeInstance()->ShowAndReplay(nullptr); }

// The page's menu commands do what the same items of the menu bar do.
void chooseMenu(const char* name) {
  auto bar = MainMenuBar::Menu();
  auto item = bar ? bar->Find(name) : nullptr;
  if (item && fw::Application::Current()) fw::Application::Current()->HandleMenu(*item);
}

void hideHtml() {
  Pref::chatLogPrototypeVisible = false;
  if (ChatLogPrototypeExists()) ChatLogPrototypeInstance()->Hide();
}

// The start-up's chat log step: the HTML window here, the classic one to what came before.
struct HtmlChatLogs : StartupServices::ChatLogs {
  explicit HtmlChatLogs(std::shared_ptr<StartupServices::ChatLogs> before) : next(std::move(before)) {}
  std::shared_ptr<StartupServices::ChatLogs> next;

  void ShowHTMLAndReplay() override { showHtml(); }
  void EnsureHTMLChatLog() override { ChatLogPrototypeInstance(); }
  void HideClassic() override { next->HideClassic(); }
  void ShowClassic() override { next->ShowClassic(); }
  void CreateClassicHidden() override { next->CreateClassicHidden(); }
  void ApplyTitleBarToOpenLogs() override {
    next->ApplyTitleBarToOpenLogs();
    if (ChatLogPrototypeExists()) ChatLogPrototypeInstance()->ApplyTitleBar();
  }
};

// The menu's Chat Log item and the kind switch: the HTML window here, the rest on.
struct HtmlLogMenus : ForwardingAppMenuServices {
  using ForwardingAppMenuServices::ForwardingAppMenuServices;
  void ShowHTMLChatLog() override { showHtml(); }
  // Turned off from the menu or the toolbar, the window keeps the place it is left at.
  void HideHTMLChatLog() override {
    if (ChatLogPrototypeExists()) ChatLogPrototypeInstance()->StorePlace();
    hideHtml();
  }
  void SwitchChatLogKind(bool toClassic) override {
    inner_->SwitchChatLogKind(toClassic);
    if (toClassic) hideHtml();
    else showHtml();
  }
};

}  // namespace

void InstallHtmlChatLogSide() {
  InstallHtmlChatLog();
  auto& main = MainWindowServices::Current();
  main.ChatLogShowAndReplay = [](TheRoom* shown) { ChatLogPrototypeInstance()->ShowAndReplay(shown); };
  main.ChatLogApplyFontSize = [](int64_t size) {
    if (ChatLogPrototypeExists()) ChatLogPrototypeInstance()->ApplyFontSize(size);
  };
  auto& s = ChatLogPrototypeServices();
  s.MainWindow = []() -> std::shared_ptr<fw::Window> { return MainIfOpen(); };
  s.SelectTab = [](bool next) {
    if (auto w = MainIfOpen()) w->GoToNextTab(!next, true);
  };
  s.ArrowKey = [](int64_t code, bool down) {
    auto w = MainIfOpen();
    auto view = w ? w->ChatEnvironment1() : nullptr;
    if (view) view->ArrowFromLog(code, down);
  };
  s.ToggleTitleBar = [] { chooseMenu("OptionsChatLogNoTitleBar"); };
  s.OpenArchive = [] { AppMenuServices::Get().ShowChatLogArchive(); };
  s.SwitchToLegacy = [] {
    if (Pref::useNewChatLog) chooseMenu("OptionsClassicChatLog");
  };
  AppMenuServices::Install(std::make_shared<HtmlLogMenus>(AppMenuServices::Slot()));
  StartupServices::Install(std::shared_ptr<StartupServices::ChatLogs>(
      std::make_shared<HtmlChatLogs>(StartupServices::Slot<StartupServices::ChatLogs>())));
}
