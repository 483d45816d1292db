// The classic chat log window in the running program: the Window menu's Log item, the
// switch between the two kinds of chat log, the start-up's chat log step, the archive
// window, and the keys and windows the log hands on to the main window.
#include "app/ClassicChatLogSide.h"

#include <memory>
#include <typeinfo>

#include "app/AppMenuServices.h"
#include "app/StartupServices.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "mainwindow/MainAccessor.h"
#include "mainwindow/MainWindowInstall.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/ClassicLogInstall.h"
#include "ui/chatlog/LogArchiveViewer.h"
#include "ui/chatlog/LogWindow.h"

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
class ClassicLogMenus : public AppMenuServices {
public:
  explicit ClassicLogMenus(std::shared_ptr<AppMenuServices> inner) : inner_(std::move(inner)) {}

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
    inner_->SwitchChatLogKind(toClassic);
    if (toClassic) {
      inner_->HideHTMLChatLog();
      showClassic(true);
    } else {
      showClassic(false);
      inner_->ShowHTMLChatLog();
    }
  }
  void ShowChatLogArchive() override { LogArchiveViewer::Instance()->Show(); }

  void ShowAbout() override { inner_->ShowAbout(); }
  void ShowBookmarkEditor() override { inner_->ShowBookmarkEditor(); }
  void PasteImageAsProps() override { inner_->PasteImageAsProps(); }
  void CloseFrontWindow() override { inner_->CloseFrontWindow(); }
  std::optional<bool> PropEditorCommand(const std::string& command) override { return inner_->PropEditorCommand(command); }
  bool ScriptEditorOpen() override { return inner_->ScriptEditorOpen(); }
  void ShowScriptEditor() override { inner_->ShowScriptEditor(); }
  void CloseScriptEditor() override { inner_->CloseScriptEditor(); }
  void ApplyScriptEditorHighlight() override { inner_->ApplyScriptEditorHighlight(); }
  void ApplyScriptEditorDarkMode() override { inner_->ApplyScriptEditorDarkMode(); }
  std::optional<std::string> ChooseOldPropFile() override { return inner_->ChooseOldPropFile(); }
  std::optional<std::string> ChoosePropBundleFolder() override { return inner_->ChoosePropBundleFolder(); }
  void ImportOldProps(const std::string& path) override { inner_->ImportOldProps(path); }
  void ImportPropBundle(const std::string& path) override { inner_->ImportPropBundle(path); }
  void ShowConnectDialog() override { inner_->ShowConnectDialog(); }
  void SaveAvatarToBag() override { inner_->SaveAvatarToBag(); }
  void OpenURL(const std::string& url) override { inner_->OpenURL(url); }
  void RevealInFileManager(const std::string& path) override { inner_->RevealInFileManager(path); }
  bool LiveDirectoryOpen() override { return inner_->LiveDirectoryOpen(); }
  void ShowLiveDirectory() override { inner_->ShowLiveDirectory(); }
  void CloseLiveDirectories() override { inner_->CloseLiveDirectories(); }
  void ShowWhatsNew() override { inner_->ShowWhatsNew(); }
  bool ShowBugReport() override { return inner_->ShowBugReport(); }
  void ShowLayoutHelper() override { inner_->ShowLayoutHelper(); }
  void ShowPreferences(int64_t page) override { inner_->ShowPreferences(page); }
  void SwitchClassicPropBag() override { inner_->SwitchClassicPropBag(); }
  void TogglePropBag() override { inner_->TogglePropBag(); }
  bool UserListsOpen() override { return inner_->UserListsOpen(); }
  bool RoomListPageShowing() override { return inner_->RoomListPageShowing(); }
  void CloseUserLists() override { inner_->CloseUserLists(); }
  bool ToggleListPage(int64_t page) override { return inner_->ToggleListPage(page); }
  void ShowPaintTools() override { inner_->ShowPaintTools(); }
  void ClosePaintTools() override { inner_->ClosePaintTools(); }
  void ShowSoundsWindow() override { inner_->ShowSoundsWindow(); }
  void CloseSoundsWindow() override { inner_->CloseSoundsWindow(); }
  void StopSounds() override { inner_->StopSounds(); }
  void Speak(const std::string& text) override { inner_->Speak(text); }
  void SetAudioVolume(int64_t level) override { inner_->SetAudioVolume(level); }
  void RefreshBookmarkStatus() override { inner_->RefreshBookmarkStatus(); }
  void CloseBookmarkStatusUpdater() override { inner_->CloseBookmarkStatusUpdater(); }
  void ClearWebCache() override { inner_->ClearWebCache(); }
  bool ToggleFullScreen() override { return inner_->ToggleFullScreen(); }
  void ResetTranslationFailures() override { inner_->ResetTranslationFailures(); }
  std::string TranslationTarget() override { return inner_->TranslationTarget(); }
  bool Confirm(const std::string& message, const std::string& explanation) override { return inner_->Confirm(message, explanation); }
  void PurgeProps() override { inner_->PurgeProps(); }
  void ProgressShow(const std::string& headline) override { inner_->ProgressShow(headline); }
  void ProgressMaximum(int64_t maximum) override { inner_->ProgressMaximum(maximum); }
  void ProgressStep(const std::string& detail) override { inner_->ProgressStep(detail); }
  void ProgressClose() override { inner_->ProgressClose(); }
  void ReloadMedia(TheRoom& room) override { inner_->ReloadMedia(room); }

private:
  std::shared_ptr<AppMenuServices> inner_;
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

  auto& view = ChatLogHooks::Current();
  view.ShowArchive = [] { LogArchiveViewer::Instance()->Show(); };
  view.ShowChatLogOptions = [] {
    if (!Globals::MainClosed) Main()->Show();
    AppMenuServices::Get().ShowPreferences(3);
  };
  view.ToggleTitleBar = [] {
    Pref::chatLogNoTitleBar = !Pref::chatLogNoTitleBar;
    StartupServices::Get<StartupServices::ChatLogs>().ApplyTitleBarToOpenLogs();
  };
  view.UseNewChatLog = [] {
    Pref::useNewChatLog = true;
    Pref::chatLogPrototypeVisible = true;
    if (auto w = LogWindow::IfOpen()) w->Hide();
    AppMenuServices::Get().ShowHTMLChatLog();
  };
  view.ScriptEditorDark = [](bool) { AppMenuServices::Get().ApplyScriptEditorDarkMode(); };
  view.BringWindowsForward = [] {
    if (!Globals::MainClosed) Main()->Show();
    if (auto w = LogWindow::IfOpen(); w && w->Visible()) w->Show();
  };
}
