#pragma once
// The application object: one per program, over the framework's application. It raises
// the start-up (Event_Open, a fixed list of named steps), the activation, close and menu
// enabling events, catches what the event handlers let out, and keeps the program-wide
// state that belongs to no window: the data and resource folders, the start-up and
// shutdown flags and the start-up lock flag. Every part of the program reaches it through
// App(). Everything runs on the loop thread.
//
// Operations are split over files by concern: App_open.cpp (the start-up steps),
// App_folders.cpp (data folders, migration, shipped defaults), App_events.cpp (activation,
// menus, unhandled exceptions), App_close.cpp (shutdown), App_lock.cpp (start-up lock
// dialogs), App_services.cpp (the small services).
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"

class VersionCheckTimer;

class App : public fw::Application {
public:
  App();
  ~App() override;

  // ---- state (25.101) ----
  // The data and resource folders live in Globals::App, which the lower layers read; these
  // are the same objects under the application's names.
  fw::FolderItem& UserSupport = Globals::App.UserSupport;
  fw::FolderItem& ResourceFiles = Globals::App.ResourceFiles;
  bool& AppLocked = Globals::App.AppLocked;  // Globals::newconnection does nothing while set
  fw::FolderItem cyborgRealm;
  bool AppOpenComplete { false };
  bool QuitMaximized { false };
  bool QuitMaximizedKnown { false };
  double dpiScale { 0 };
  std::string& browserUserAgent = Globals::App.browserUserAgent;
  bool XPorOLDER() const { return false; }

  // ---- events ----
  void Event_Open() override;
  void Event_Activate() override;
  void Event_Deactivate() override;
  void Event_Close() override;
  void Event_EnableMenuItems() override;
  bool Event_UnhandledException(std::exception_ptr e) override;
  bool Event_HandleAppleEvent(const std::string& eventClass, const std::string& eventID);

  // ---- the start-up as data: each step answers false to end the sequence there ----
  struct StartupStep {
    const char* name;
    bool (*run)(App& app);
  };
  static const std::vector<StartupStep>& StartupSteps();
  // The names of the steps this run's Event_Open began, in order.
  std::vector<std::string> mStepsRun;
  bool mLockPassed { false };
  bool mFirstRun { false };
  bool mMaximizedFromFile { false };
  fw::FolderItem mDataRoot;
  // Start-up work the first window does not need (network look-ups, the translation
  // cache): the main window step runs it once the window is on the screen and has
  // painted; a start-up that ends before then runs none of it.
  std::vector<std::function<void()>> mAfterFirstWindow;

  // ---- folders and shipped files ----
  // The folder of the running program; tests point it elsewhere.
  fw::FolderItem ProgramFolder() const;
  std::optional<fw::FolderItem> programFolderOverride;
  // The program's arguments, program path first; tests give their own.
  std::vector<std::string> ProgramArguments() const;
  std::optional<std::vector<std::string>> argumentsOverride;
  // The data root: XDG_DATA_HOME (not empty) or HOME/.local/share, made when missing;
  // the program folder when neither gives a folder that exists.
  fw::FolderItem DataRoot() const;
  // Copies what the data folder lacks from the older folder beside the program; the count.
  int64_t MigrateLegacyData();
  void CopyFirstRunDefaults();
  void RestoreDefaultSounds();
  // Merges source into target (created when missing), never replacing a file there.
  // Raises IOException when a folder cannot be made or a file cannot be copied.
  static void CopyDefaultFolder(const fw::FolderItem& source, fw::FolderItem target);
  // The at most 256 characters after the first "keldar://" (letter case ignored) of the
  // command line, the arguments joined by blanks, program path first; no value without one.
  static std::optional<std::string> KeldarAddressFromArguments(const std::vector<std::string>& arguments);
  // Reads "Cyborg.txt" of the data folder and hands it to the script engine; false when
  // the file is missing or unreadable.
  bool parseCYBORG();

  // ---- start-up lock (dialogs and gate) ----
  virtual bool AppLockChoosePassword(bool newCode);
  virtual bool AppLockGate();
  virtual std::vector<int64_t> AppLockWaitChoices();
  virtual int64_t AppLockWaitIndex(int64_t hours);
  virtual std::string AppLockWaitText(int64_t hours);
  virtual void AppLockShowCode(const std::string& code);
  bool AppLockAskReset();
  void AppLockResetCanceledByOwner();
  std::string AppLockWhen(double moment);
  // The wait before the next locked prompt after `wrong` wrong entries in a row: none for
  // the first three, then 1, 2, 4 ... seconds, at most 30.
  static int64_t AppLockDelayMs(int64_t wrong);
  // Seconds since 1970 UTC, and the wait that keeps the loop running; tests replace both.
  std::function<double()> Now;
  std::function<void(int64_t ms)> LockWait;

  // ---- small services ----
  static void ToggleChatLogTitleBar();
  void checkversion(int64_t delayMs, bool manual);
  void handlePurgeProps(fw::Timer& timer);
  [[noreturn]] void SimulateReentrantCrash();
  [[noreturn]] virtual void RaiseReentrantTestException();
  void dockmsgCount(bool whispered) { (void)whispered; }
  void dockmsgReset() {}
  void MacKeepAwakeFromAppNap() {}
  void macFirstTick() {}
  void macTick() {}
  void registryprotocol() {}
  void registryIE8() {}
  void IEbrowser(int64_t version) { (void)version; }
  void SetBrowserUA(const std::string& agent) { browserUserAgent = agent; }
  void ShowCrashReportPrompt();
  std::string releasenotesURL() const { return "VersionCheck/LINUXreleasenotes.html"; }
  std::string betaNotesURL() const { return "beta/betanotes-LINUX.html"; }
  void opmenuclose();
  void Constructor() {}

  // ---- shutdown ----
  void CloseWork();
  // Asks the framework to quit; tests replace it.
  std::function<void()> RequestQuit;
  // The system asks the program to end (a logout, SIGTERM, Ctrl+C in a terminal): a normal
  // quit. One that comes while the start-up runs (its window pump) waits for the start-up's
  // end, so that no window closes under the start-up and the shutdown runs in full; a second
  // one while it waits quits at once.
  void RequestTermination();
  bool mInStartUp { false };
  bool mTerminationHeld { false };
  // Work the start-up left for later (delayed calls and timers); tests cancel it.
  void CancelPendingWork();

  // ---- private in spirit; tests read them ----
  std::string mPriorCrashLog;
  bool mInUnhandledException { false };
  bool mCloseWorkDone { false };
  std::unique_ptr<fw::Timer> mPurgeTimer;
  bool mEmbedsStale { false };
  int64_t dockmsgcounter { 0 };
  std::vector<fw::CallLaterHandle> mDeferred;
  std::vector<std::weak_ptr<VersionCheckTimer>> mVersionTimers;
  // Whether the clipboard held a picture at the last menu opening (the paste item).
  bool mPastePicture { false };

  // Schedules fn after ms and keeps the handle for CancelPendingWork.
  void Defer(int64_t ms, std::function<void()> fn);
  // A line in the shown room's log (nothing without one).
  void LogShownRoom(const std::string& text, fw::Color colour);
};

// The accessor below hides the class name outside the class; code that names the type
// writes AppClass (or "class App").
using AppClass = App;

// The application object; raises TypeMismatchException when the framework's application is
// not an App (or there is none).
class App& App();
