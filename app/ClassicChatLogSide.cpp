// The classic chat log window in the running program: the Window menu's Log item, the
// switch between the two kinds of chat log, the start-up's chat log step, the archive
// window, and the keys and windows the log hands on to the main window.
#include "app/ClassicChatLogSide.h"

#include <memory>
#include <typeinfo>

#include "app/App.h"
#include "app/AppMenuServices.h"
#include "app/ForwardingAppMenuServices.h"
#include "app/StartupServices.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "mainwindow/MainAccessor.h"
#include "mainwindow/MainWindowInstall.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/ClassicLogInstall.h"
#include "ui/chatlog/LogArchiveViewer.h"
#include "ui/chatlog/LogWindow.h"
#include "ui/htmllog/ChatLogPrototype.h"
#include "ui/emoticons/Emoticons.h"

namespace {

void showClassic(bool shown) {
  auto w = LogWindow::Instance();
  if (!shown) {
    w->Hide();
    return;
  }
  w->CurrentLogSet(nullptr);
  w->Show();
}

// The menu services installed before, with the chat log's entries answered here.
class ClassicLogMenus : public ForwardingAppMenuServices {
public:
  using ForwardingAppMenuServices::ForwardingAppMenuServices;

  // The program has an HTML chat log only when someone installed the menu services before
  // this; until then the Log item shows the classic window, so that chat can be read.
  bool htmlLogMissing() const { return typeid(*inner_) == typeid(AppMenuServices); }
  void ShowHTMLChatLog() override {
    inner_->ShowHTMLChatLog();
    if (htmlLogMissing()) showClassic(true);
  }
  void HideHTMLChatLog() override {
    inner_->HideHTMLChatLog();
    if (htmlLogMissing()) showClassic(false);
  }
  void ShowClassicChatLog(bool shown) override { showClassic(shown); }
  void SwitchChatLogKind(bool toClassic) override {
    // The style switched to takes the shown window's place and size.
    Pref::Place& from = toClassic ? Pref::chatLogPrototypeXY : Pref::ChatlogXY;
    Pref::Place& to = toClassic ? Pref::ChatlogXY : Pref::chatLogPrototypeXY;
    bool handed = false;
    if (auto shown = toClassic ? (ChatLogPrototypeExists() ? std::shared_ptr<fw::Window>(ChatLogPrototypeInstance()) : nullptr)
                               : std::shared_ptr<fw::Window>(LogWindow::IfOpen())) {
      Pref::FrameworkWindow placed(shown);
      placed.htmlChatLog = toClassic;
      handed = Pref::HandWindowPosition(&placed, from, to);
    }
    inner_->SwitchChatLogKind(toClassic);
    if (toClassic) {
      inner_->HideHTMLChatLog();
      // The classic log comes in its classic layout, without the button bar, from the
      // start: not only after the next resize lays it out again.
      Pref::chatLogClassicMode = true;
      LogWindow::Instance()->ApplyClassicMode(true);
      showClassic(true);
    } else {
      showClassic(false);
      inner_->ShowHTMLChatLog();
    }
    if (!handed) return;
    std::shared_ptr<fw::Window> next = toClassic ? std::shared_ptr<fw::Window>(LogWindow::IfOpen())
                                                 : (ChatLogPrototypeExists() ? std::shared_ptr<fw::Window>(ChatLogPrototypeInstance()) : nullptr);
    if (!next) return;
    auto placed = std::make_shared<Pref::FrameworkWindow>(next);
    placed->htmlChatLog = !toClassic;
    Pref::PlaceWindow(placed, to, toClassic ? "classic" : "html");
  }
  void ShowChatLogArchive() override { LogArchiveViewer::Instance()->Show(); }
  void CloseChatLogArchive() override {
    if (auto viewer = LogArchiveViewer::IfOpen()) viewer->Close();
  }


};

// The start-up's chat log step.
class ClassicLogStartup : public StartupServices::ChatLogs {
public:
  explicit ClassicLogStartup(std::shared_ptr<StartupServices::ChatLogs> inner) : inner_(std::move(inner)) {}
  void ShowHTMLAndReplay() override {
    inner_->ShowHTMLAndReplay();
    if (typeid(*inner_) == typeid(StartupServices::ChatLogs)) showClassic(true);
  }
  void HideClassic() override { LogWindow::Instance()->Hide(); }
  void ShowClassic() override { showClassic(true); }
  void CreateClassicHidden() override { LogWindow::Instance(); }
  void EnsureHTMLChatLog() override { inner_->EnsureHTMLChatLog(); }
  void ApplyTitleBarToOpenLogs() override {
    inner_->ApplyTitleBarToOpenLogs();
    if (auto w = LogWindow::IfOpen()) w->ApplyTitleBar();
  }

private:
  std::shared_ptr<StartupServices::ChatLogs> inner_;
};

}  // namespace

void InstallClassicChatLogSide() {
  InstallClassicChatLog();
  AppMenuServices::Install(std::make_shared<ClassicLogMenus>(AppMenuServices::Slot()));
  StartupServices::Install(std::shared_ptr<StartupServices::ChatLogs>(
      std::make_shared<ClassicLogStartup>(StartupServices::Slot<StartupServices::ChatLogs>())));

  auto& log = LogWindowHooks::Current();
  log.KeyToMain = [](const std::string& key) {
    if (Globals::MainClosed) return false;
    return Main()->KeyDown(key, true);
  };
  log.ArrowToRoomView = [](int64_t code, bool press) {
    auto view = Globals::MainClosed ? nullptr : Main()->ChatEnvironment1();
    return view && view->ArrowFromLog(code, press);
  };
  log.ShowArchive = [] { LogArchiveViewer::Instance()->Show(); };
  log.ShowMainWindow = [] {
    if (!Globals::MainClosed) Main()->Show();
  };

  // The text size of a tab's classic log view, which the main window brings in line with
  // the log size after a change of the text settings.
  auto& main = MainWindowServices::Current();
  main.ClassicLogTextSize = [](TheRoom& room) -> std::optional<int64_t> {
    auto log = LogWindow::IfOpen();
    auto v = log ? log->ViewOf(room, false) : nullptr;
    if (!v) return std::nullopt;
    return v->LogTextSize();
  };
  main.SetClassicLogTextSize = [](TheRoom& room, int64_t size) {
    auto log = LogWindow::IfOpen();
    if (auto v = log ? log->ViewOf(room, false) : nullptr) {
      v->SetLogFont(Pref::logfontmenu, size);
      v->maxpos = 0;
    }
  };

  auto& view = ChatLogHooks::Current();
  // Plain text shows the emoji itself where a line says its shortcode. The room puts a line
  // break before the words of a modern-style line; the first word is a word all the same.
  view.ReplaceWithUnicode = [](const std::string& text) {
    const size_t words = text.find_first_not_of("\r\n");
    if (words == 0 || words == std::string::npos) return Emoticons::ReplaceWithUnicode(text);
    return text.substr(0, words) + Emoticons::ReplaceWithUnicode(text.substr(words));
  };
  view.ShowArchive = [] { LogArchiveViewer::Instance()->Show(); };
  view.ShowChatLogOptions = [] {
    if (!Globals::MainClosed) Main()->Show();
    AppMenuServices::Get().ShowPreferences(3);
  };
  view.ToggleTitleBar = [] { App::ToggleChatLogTitleBar(); };
  view.UseNewChatLog = [] {
    Pref::useNewChatLog = true;
    Pref::chatLogPrototypeVisible = true;
    // The View menu's switch: the HTML log is shown where the classic one stood.
    AppMenuServices::Get().SwitchChatLogKind(false);
  };
  view.ScriptEditorDark = [](bool) { AppMenuServices::Get().ApplyScriptEditorDarkMode(); };
  view.BringWindowsForward = [] {
    if (!Globals::MainClosed) Main()->Show();
    if (auto w = LogWindow::IfOpen(); w && w->Visible()) w->Show();
  };
}
