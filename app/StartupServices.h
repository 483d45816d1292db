#pragma once
// What the application's start-up, shutdown and small services need from the subsystems
// above the room: one interface per subsystem. Each method does nothing, never throws and
// answers "absent" by default (no main window, no prop bag, no chat log window, no report
// sent), so the start-up runs to its end with only the lower layers present. The program's
// composition root installs each subsystem's own implementation:
//
//   StartupServices::Install(std::make_shared<MyMainWindowSide>());
//
// Everything runs on the loop thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GlobalsHelpers.h"
#include "platform/base/Color.h"

namespace StartupServices {

// The main window, its tabs and its toolbar. The first call that needs the window makes it.
struct MainWindow {
  virtual ~MainWindow() = default;
  virtual void Hide() {}
  virtual void Show() {}
  // While held, the window does not fit the room to the screen on its own.
  virtual void SetFitHold(bool hold) { (void)hold; }
  virtual void ToggleToolBar(bool shown, bool animate) { (void)shown; (void)animate; }
  virtual void Resizer(bool a, bool b, bool c) { (void)a; (void)b; (void)c; }
  virtual void ApplySavedWindowPosition() {}
  virtual void LinuxSplashResizeAgain() {}
  virtual void Maximize() {}
  virtual void RefreshToolbar() {}
  virtual void SetAuthoringButtonEnabled(bool enabled) { (void)enabled; }
  virtual void SetDebugEnabled(bool on) { (void)on; }
  // The shown tab's room counts as not connected until a connection succeeds.
  virtual void MarkShownRoomUnconnected() {}
  virtual void RefreshEmojiButtonIcon() {}
  virtual void ApplyChatBarStyle(bool relayout) { (void)relayout; }
  // Tabs of the last session reopened; their count.
  virtual int64_t RestoreTabSession() { return 0; }
  virtual void StartTabAutoConnect() {}
  // The shown tab's server address; empty without a tab.
  virtual std::string ShownRoomAddress() { return {}; }
  virtual void LogToShownRoom(const std::string& text, fw::Color colour) { (void)text; (void)colour; }
  virtual void LocalChatInShownRoom(const std::string& text) { (void)text; }
  // The connections of the open tabs in tab order; entries may be null.
  virtual std::vector<std::shared_ptr<Globals::ConnectionTarget>> Connections() { return {}; }
  // The shown room's visited rooms and the position in them (menu enabling).
  virtual std::vector<std::string> ShownRoomHistory() { return {}; }
  virtual int64_t ShownRoomHistoryIndex() { return 0; }
  virtual void CloseRoomInfoWindow() {}
};

struct Translation {
  virtual ~Translation() = default;
  virtual void Init() {}
  virtual void CacheInit() {}
  virtual void CacheClear() {}
};

// The picture search services' keys.
struct MediaSearch {
  virtual ~MediaSearch() = default;
  virtual void FetchGiphyKey() {}
  virtual void FetchPixabayKey() {}
};

struct WebViews {
  virtual ~WebViews() = default;
  virtual void AutoCleanCacheIfNeeded() {}
};

struct BugReport {
  std::string kind, summary, steps, email, exception, stack, log;
  bool flag { false };
};
struct BugReports {
  virtual ~BugReports() = default;
  virtual void FlushPendingOnStartup() {}
  virtual void SendReport(const BugReport& report) { (void)report; }
  // The report dialog for a crash of this run, shown modally; it takes the pending crash
  // values. No value when there is no such dialog. True: go on; false: end the program.
  virtual std::optional<bool> ShowReportBugDialog() { return std::nullopt; }
};

struct DebugConsole {
  virtual ~DebugConsole() = default;
  virtual void Show() {}
  virtual void EnsureDebugAuthFresh() {}
};

struct Bookmarks {
  virtual ~Bookmarks() = default;
  virtual void Load() {}
  virtual void CheckWhatsNewOnLaunch() {}
};

struct Theme {
  virtual ~Theme() = default;
  virtual void Init() {}
};

struct PropBag {
  virtual ~PropBag() = default;
  virtual void RestorePropBagIfPending() {}
  virtual void BackupPropBagIfDue() {}
  virtual void PropBagInitialize() {}
  // The identifier stream's length in bytes; no value while no stream is open.
  virtual std::optional<int64_t> IDStreamLength() { return std::nullopt; }
  virtual int64_t FavPropLength() { return 0; }
  virtual void PurgeProps() {}
  virtual void PropBagClose() {}
  virtual void ShowBag() {}
};

struct Decorations {
  virtual ~Decorations() = default;
  virtual void Init() {}
};

struct Emoticons {
  virtual ~Emoticons() = default;
  virtual void CacheSmileys(bool force) { (void)force; }
  virtual void InitEmoticons() {}
  virtual void InitSeasonal() {}
};

// The classic chat log window and the HTML one.
struct ChatLogs {
  virtual ~ChatLogs() = default;
  virtual void ShowHTMLAndReplay() {}
  virtual void HideClassic() {}
  virtual void ShowClassic() {}
  virtual void CreateClassicHidden() {}
  virtual void EnsureHTMLChatLog() {}
  // Every open chat log window of either kind applies Pref::chatLogNoTitleBar again.
  virtual void ApplyTitleBarToOpenLogs() {}
};

// The user's own script ("Cyborg.txt"): the start-up reads it and hands the text over.
struct ScriptEngine {
  virtual ~ScriptEngine() = default;
  virtual void ParseUserScript(const std::string& text) { (void)text; }
};

template <class Interface>
std::shared_ptr<Interface>& Slot() {
  static std::shared_ptr<Interface> installed = std::make_shared<Interface>();
  return installed;
}
template <class Interface>
Interface& Get() {
  return *Slot<Interface>();
}
template <class Interface>
void InstallInto(std::shared_ptr<Interface> implementation) {
  Slot<Interface>() = implementation ? std::move(implementation) : std::make_shared<Interface>();
}
// Installs an implementation; null puts the do-nothing default back. One overload per
// interface, so that a subclass lands in its interface's slot.
#define KC_STARTUP_SERVICES(X) \
  X(MainWindow) X(Translation) X(MediaSearch) X(WebViews) X(BugReports) X(DebugConsole) X(Bookmarks) \
  X(Theme) X(PropBag) X(Decorations) X(Emoticons) X(ChatLogs) X(ScriptEngine)
#define KC_STARTUP_INSTALL(I) \
  inline void Install(std::shared_ptr<I> i) { InstallInto(std::move(i)); }
KC_STARTUP_SERVICES(KC_STARTUP_INSTALL)
#undef KC_STARTUP_INSTALL
// Every default back (tests).
void ResetAll();

}  // namespace StartupServices
