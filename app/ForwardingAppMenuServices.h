/*
 * Passes each menu request to the services object held in inner_, so wrappers can be stacked and
 * the one installed last is asked first. A wrapper overrides the entries it answers and may still
 * call inner_ for the earlier behaviour, before or after its own steps. Results come back
 * unchanged.
 */
#pragma once
// Menu services that hand every request on to the ones installed before them: a wrapper
// derives from it and answers only its own entries.
#include <memory>
#include <optional>
#include <string>

#include "app/AppMenuServices.h"

// A virtual added to AppMenuServices needs a forwarding line here too. Without one, a wrapper
// would run the base class's own body and the request would never reach the inner services.
class ForwardingAppMenuServices : public AppMenuServices {
public:
  // The inner pointer must not be null, since the forwarders use it unchecked. Wrappers pass the
  // current AppMenuServices::Slot() and then install themselves in its place.
  explicit ForwardingAppMenuServices(std::shared_ptr<AppMenuServices> inner) : inner_(std::move(inner)) {}

  void ShowHTMLChatLog() override { inner_->ShowHTMLChatLog(); }
  void HideHTMLChatLog() override { inner_->HideHTMLChatLog(); }
  void ShowClassicChatLog(bool shown) override { inner_->ShowClassicChatLog(shown); }
  // An inner object's own calls stay at its level or below, so they do not come back to an outer
  // wrapper's overrides. A wrapper that adds to the switch calls inner_ and does its own part
  // around it.
  void SwitchChatLogKind(bool toClassic) override { inner_->SwitchChatLogKind(toClassic); }
  void ShowChatLogArchive() override { inner_->ShowChatLogArchive(); }
  void CloseChatLogArchive() override { inner_->CloseChatLogArchive(); }
  void ShowAbout() override { inner_->ShowAbout(); }
  void ShowBookmarkEditor() override { inner_->ShowBookmarkEditor(); }
  void PasteImageAsProps() override { inner_->PasteImageAsProps(); }
  void CloseFrontWindow() override { inner_->CloseFrontWindow(); }
  // An empty optional is a third answer beside true and false, so it is handed back as it is.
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
  bool CanSpeak() override { return inner_->CanSpeak(); }
  void RefreshBookmarkStatus() override { inner_->RefreshBookmarkStatus(); }
  void CloseBookmarkStatusUpdater() override { inner_->CloseBookmarkStatusUpdater(); }
  void ClearWebCache() override { inner_->ClearWebCache(); }
  bool ToggleFullScreen() override { return inner_->ToggleFullScreen(); }
  void ResetTranslationFailures() override { inner_->ResetTranslationFailures(); }
  std::string TranslationTarget() override { return inner_->TranslationTarget(); }
  bool Confirm(const std::string& message, const std::string& explanation) override { return inner_->Confirm(message, explanation); }
  void PurgeProps() override { inner_->PurgeProps(); }
  // The four progress calls are forwarded separately. A wrapper that answers one of them should
  // answer all four, or the steps and the closing would go to a different object than the showing.
  void ProgressShow(const std::string& headline) override { inner_->ProgressShow(headline); }
  void ProgressMaximum(int64_t maximum) override { inner_->ProgressMaximum(maximum); }
  void ProgressStep(const std::string& detail) override { inner_->ProgressStep(detail); }
  void ProgressClose() override { inner_->ProgressClose(); }
  void ReloadMedia(TheRoom& room) override { inner_->ReloadMedia(room); }

protected:
  // Shared ownership keeps the earlier services alive once a wrapper has taken their slot.
  // ClassicLogMenus also compares this object's exact type with AppMenuServices, so any wrapper
  // installed before it, even one that leaves the chat log alone, changes the result of that test.
  std::shared_ptr<AppMenuServices> inner_;
};
