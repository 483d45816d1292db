#pragma once
// What the application's menu handlers ask of windows and services that live elsewhere or
// are not built yet: the about, bookmark, connect, script editor, prop editor, directory,
// report, layout helper, paint, sounds, preferences and chat log windows, the prop bag, the
// browser and file manager, sound playback and speech, the web cache. Every default does
// nothing, never throws and answers "absent", except the desktop's own services (browser,
// file manager, sound, speech), which do their work; the owners install their own at start-up.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TheRoom;

struct AppMenuServices {
  virtual ~AppMenuServices() = default;
  virtual void ShowAbout() {}
  virtual void ShowBookmarkEditor() {}
  virtual void PasteImageAsProps() {}
  virtual void CloseFrontWindow() {}
  // The prop editor's answer to a command while it is visible; none when it is not.
  virtual std::optional<bool> PropEditorCommand(const std::string& command) { (void)command; return std::nullopt; }
  // The script editor ("Cyborg.txt"): open state, show, close, and the two display settings.
  virtual bool ScriptEditorOpen() { return false; }
  virtual void ShowScriptEditor() {}
  virtual void CloseScriptEditor() {}
  virtual void ApplyScriptEditorHighlight() {}
  virtual void ApplyScriptEditorDarkMode() {}
  // An old-format prop file the user picked; none when cancelled.
  virtual std::optional<std::string> ChooseOldPropFile() { return std::nullopt; }
  virtual std::optional<std::string> ChoosePropBundleFolder() { return std::nullopt; }
  virtual void ImportOldProps(const std::string& path) { (void)path; }
  virtual void ImportPropBundle(const std::string& path) { (void)path; }
  virtual void ShowConnectDialog() {}
  virtual void SaveAvatarToBag() {}
  // The desktop's browser; the desktop's file manager showing the folder that holds it.
  virtual void OpenURL(const std::string& url);
  virtual void RevealInFileManager(const std::string& path);
  virtual bool LiveDirectoryOpen() { return false; }
  virtual void ShowLiveDirectory() {}
  virtual void CloseLiveDirectories() {}
  virtual void ShowWhatsNew() {}
  // False when the report dialog could not be shown.
  virtual bool ShowBugReport() { return false; }
  virtual void ShowLayoutHelper() {}
  virtual void ShowPreferences(int64_t page) { (void)page; }  // -1: the user-name field selected
  virtual void ShowHTMLChatLog() {}
  virtual void HideHTMLChatLog() {}
  virtual void ShowClassicChatLog(bool shown) { (void)shown; }
  virtual void SwitchChatLogKind(bool toClassic) { (void)toClassic; }
  virtual void SwitchClassicPropBag() {}
  virtual void TogglePropBag() {}
  virtual bool UserListsOpen() { return false; }
  virtual bool RoomListPageShowing() { return false; }
  virtual void CloseUserLists() {}
  virtual bool ToggleListPage(int64_t page) { (void)page; return true; }  // 0 users, 1 rooms
  virtual void ShowPaintTools() {}
  virtual void ClosePaintTools() {}
  virtual void ShowSoundsWindow() {}
  virtual void CloseSoundsWindow() {}
  // The sound file, stream and MIDI file end (event sounds play on).
  virtual void StopSounds();
  // Through the desktop's speech when it has one, cutting off what it is saying.
  virtual void Speak(const std::string& text);
  // Whether the speech program is there to speak.
  virtual bool CanSpeak();
  virtual void RefreshBookmarkStatus() {}
  virtual void CloseBookmarkStatusUpdater() {}
  virtual void ClearWebCache() {}
  virtual void ShowChatLogArchive() {}
  virtual void CloseChatLogArchive() {}
  // The main window's full-screen mode switched; the new mode.
  virtual bool ToggleFullScreen() { return false; }
  virtual void ResetTranslationFailures() {}
  virtual std::string TranslationTarget() { return {}; }
  // A question with OK and Cancel; true for OK. The default answers Cancel.
  virtual bool Confirm(const std::string& message, const std::string& explanation) {
    (void)message;
    (void)explanation;
    return false;
  }
  virtual void PurgeProps() {}
  // The progress window of the media purge.
  virtual void ProgressShow(const std::string& headline) { (void)headline; }
  virtual void ProgressMaximum(int64_t maximum) { (void)maximum; }
  virtual void ProgressStep(const std::string& detail) { (void)detail; }
  virtual void ProgressClose() {}
  // A room forgets its pictures and asks for them again.
  virtual void ReloadMedia(TheRoom& room) { (void)room; }

  static std::shared_ptr<AppMenuServices>& Slot() {
    static std::shared_ptr<AppMenuServices> installed = std::make_shared<AppMenuServices>();
    return installed;
  }
  static AppMenuServices& Get() { return *Slot(); }
  // Null puts the do-nothing default back.
  static void Install(std::shared_ptr<AppMenuServices> s) {
    Slot() = s ? std::move(s) : std::make_shared<AppMenuServices>();
  }
};
