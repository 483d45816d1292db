#include "app/HtmlChatLogSide.h"

#include <memory>

#include "app/StartupServices.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainWindowServices.h"
#include "ui/htmllog/ChatLogPrototype.h"
#include "ui/htmllog/HtmlLogInstall.h"

namespace {

// The start-up's chat log step: the HTML window here, the classic one to what came before.
struct HtmlChatLogs : StartupServices::ChatLogs {
  explicit HtmlChatLogs(std::shared_ptr<StartupServices::ChatLogs> before) : next(std::move(before)) {}
  std::shared_ptr<StartupServices::ChatLogs> next;

  void ShowHTMLAndReplay() override { ChatLogPrototypeInstance()->ShowAndReplay(nullptr); }
  void EnsureHTMLChatLog() override { ChatLogPrototypeInstance(); }
  void HideClassic() override { next->HideClassic(); }
  void ShowClassic() override { next->ShowClassic(); }
  void CreateClassicHidden() override { next->CreateClassicHidden(); }
  void ApplyTitleBarToOpenLogs() override { next->ApplyTitleBarToOpenLogs(); }
};

}  // namespace

void InstallHtmlChatLogSide() {
  InstallHtmlChatLog();
  MainWindowServices::Current().ChatLogShowAndReplay = [](TheRoom* shown) {
    ChatLogPrototypeInstance()->ShowAndReplay(shown);
  };
  auto& s = ChatLogPrototypeServices();
  s.SelectTab = [](bool next) {
    if (auto w = MainIfOpen()) w->GoToNextTab(!next, true);
  };
  s.ToggleTitleBar = [] {
    Pref::chatLogNoTitleBar = !Pref::chatLogNoTitleBar;
    StartupServices::Get<StartupServices::ChatLogs>().ApplyTitleBarToOpenLogs();
  };
  StartupServices::Install(std::shared_ptr<StartupServices::ChatLogs>(
      std::make_shared<HtmlChatLogs>(StartupServices::Slot<StartupServices::ChatLogs>())));
}
