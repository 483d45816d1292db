/*
 * Gives each application test a fixture, guards for environment variables and recorders for the
 * services the program calls. SetUp empties the log, makes the folders, points the XDG variables
 * at them and resets the shared modules before it builds the application. Record then installs
 * recorders that hold references to the fixture's one call list, so calls to different services
 * stand in a single order. A test steers the program by setting the recorders' plain fields and
 * then calls an event such as Event_Open itself; SetUp does not run it. TearDown destroys the
 * application before the modules are reset.
 */
#pragma once
// A fresh application object per test, with a program folder of its own (holding
// "Interface Graphics"), its own data and preferences folders, and every hook the start-up
// touches back at its default afterwards. Services can be replaced by recorders that write
// the calls they get into one shared list.
#include <gtest/gtest.h>

#include <array>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppMenuServices.h"
#include "app/StartupServices.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "net/kdnsSocket.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PromptDialog.h"
#include "props/PropBagStore.h"
#include "props/PropM.h"
#include "room/session/SessionHooks.h"
#include "tests/support/ScriptedServer.h"
#include "tests/app/TestFiles.h"
#include "tests/support/TestEnv.h"

namespace kc_app_test {

namespace fs = std::filesystem;

// Remembers an environment variable and puts it back.
class EnvGuard {
public:
  // The pointer is kept, not the text, so the name must outlive the guard; string literals do.
  explicit EnvGuard(const char* name) : name_(name) {
    // An unset variable leaves old_ without a value, which keeps it apart from one that is set to
    // an empty text. The text is copied because a later setenv may invalidate the pointer getenv
    // returned.
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    // A variable that was unset at the start is removed again; setting it to an empty text would
    // leave a different environment behind. The last argument 1 makes setenv replace the test's
    // value.
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  void Set(const std::string& v) { setenv(name_, v.c_str(), 1); }
  void Unset() { unsetenv(name_); }

private:
  const char* name_;
  std::optional<std::string> old_;
};

using Calls = std::vector<std::string>;

// Recorders of every service; each call appends "Service.Method".
struct RecMain : StartupServices::MainWindow {
  // A reference to the fixture's list, so the recorder must not be called once the fixture is
  // gone.
  Calls& c;
  // What RestoreTabSession answers; with 0 the start-up is told that no tab came back.
  int64_t restoredTabs = 0;
  std::string address;
  std::vector<std::pair<std::string, fw::Color>> lines;
  std::vector<std::shared_ptr<Globals::ConnectionTarget>> connections;
  std::vector<std::string> history;
  int64_t historyIndex = 0;
  explicit RecMain(Calls& calls) : c(calls) {}
  void Hide() override { c.push_back("Main.Hide"); }
  void Show() override { c.push_back("Main.Show"); }
  void SetFitHold(bool) override { c.push_back("Main.SetFitHold"); }
  void ToggleToolBar(bool, bool) override { c.push_back("Main.ToggleToolBar"); }
  // The third parameter is named c3 because c is the call list. The list entry carries no
  // arguments, so they are kept in resizes: the n-th "Main.Resizer" entry belongs to resizes[n].
  void Resizer(bool a, bool b, bool c3) override {
    c.push_back("Main.Resizer");
    resizes.push_back({a, b, c3});
  }
  std::vector<std::array<bool, 3>> resizes;
  void ApplySavedWindowPosition() override { c.push_back("Main.ApplySavedWindowPosition"); }
  void LinuxSplashResizeAgain() override { c.push_back("Main.LinuxSplashResizeAgain"); }
  void Maximize() override { c.push_back("Main.Maximize"); }
  void RefreshToolbar() override { c.push_back("Main.RefreshToolbar"); }
  // Unlike the other entries, this one carries its argument, for instance
  // "Main.SetAuthoringButtonEnabled(true)". A comparison with the bare method name finds nothing.
  void SetAuthoringButtonEnabled(bool on) override {
    c.push_back(std::string("Main.SetAuthoringButtonEnabled(") + (on ? "true" : "false") + ")");
  }
  void SetDebugEnabled(bool) override { c.push_back("Main.SetDebugEnabled"); }
  void MarkShownRoomUnconnected() override { c.push_back("Main.MarkShownRoomUnconnected"); }
  void RefreshEmojiButtonIcon() override { c.push_back("Main.RefreshEmojiButtonIcon"); }
  void ApplyChatBarStyle(bool) override { c.push_back("Main.ApplyChatBarStyle"); }
  int64_t RestoreTabSession() override {
    c.push_back("Main.RestoreTabSession");
    return restoredTabs;
  }
  void StartTabAutoConnect() override { c.push_back("Main.StartTabAutoConnect"); }
  // The address and history queries answer from the fields and leave no entry, so a count or
  // comparison of calls is not disturbed by how often the program asks.
  std::string ShownRoomAddress() override { return address; }
  // Goes to lines instead of the call list, text and colour together.
  void LogToShownRoom(const std::string& text, fw::Color colour) override { lines.emplace_back(text, colour); }
  // The vector is copied but the targets are shared, so a test can read what happened to its own
  // connections afterwards. An element may be null; the shutdown test puts one in to see that it
  // is skipped.
  std::vector<std::shared_ptr<Globals::ConnectionTarget>> Connections() override {
    c.push_back("Main.Connections");
    return connections;
  }
  std::vector<std::string> ShownRoomHistory() override { return history; }
  int64_t ShownRoomHistoryIndex() override { return historyIndex; }
  void CloseRoomInfoWindow() override { c.push_back("Main.CloseRoomInfoWindow"); }
};
struct RecTranslation : StartupServices::Translation {
  Calls& c;
  explicit RecTranslation(Calls& calls) : c(calls) {}
  void Init() override { c.push_back("Translation.Init"); }
  void CacheInit() override { c.push_back("Translation.CacheInit"); }
  void CacheClear() override { c.push_back("Translation.CacheClear"); }
};
struct RecMedia : StartupServices::MediaSearch {
  Calls& c;
  explicit RecMedia(Calls& calls) : c(calls) {}
  void FetchGiphyKey() override { c.push_back("MediaSearch.FetchGiphyKey"); }
  void FetchPixabayKey() override { c.push_back("MediaSearch.FetchPixabayKey"); }
};
struct RecWeb : StartupServices::WebViews {
  Calls& c;
  explicit RecWeb(Calls& calls) : c(calls) {}
  void AutoCleanCacheIfNeeded() override { c.push_back("WebViews.AutoCleanCacheIfNeeded"); }
};
struct RecReports : StartupServices::BugReports {
  Calls& c;
  std::vector<StartupServices::BugReport> sent;
  // The answer ShowReportBugDialog hands back unchanged; without a value it answers nullopt. In
  // the crash test true lets the program go on and false leads to a quit request.
  std::optional<bool> dialogAnswer;
  explicit RecReports(Calls& calls) : c(calls) {}
  void FlushPendingOnStartup() override { c.push_back("BugReports.FlushPendingOnStartup"); }
  void SendReport(const StartupServices::BugReport& r) override {
    c.push_back("BugReports.SendReport");
    // Copied, so a test can examine the report after the caller's own object is gone.
    sent.push_back(r);
  }
  std::optional<bool> ShowReportBugDialog() override {
    c.push_back("BugReports.ShowReportBugDialog");
    return dialogAnswer;
  }
};
struct RecConsole : StartupServices::DebugConsole {
  Calls& c;
  explicit RecConsole(Calls& calls) : c(calls) {}
  void Show() override { c.push_back("DebugConsole.Show"); }
  void EnsureDebugAuthFresh() override { c.push_back("DebugConsole.EnsureDebugAuthFresh"); }
};
struct RecBookmarks : StartupServices::Bookmarks {
  Calls& c;
  explicit RecBookmarks(Calls& calls) : c(calls) {}
  void Load() override { c.push_back("Bookmarks.Load"); }
  void CheckWhatsNewOnLaunch() override { c.push_back("Bookmarks.CheckWhatsNewOnLaunch"); }
};
struct RecTheme : StartupServices::Theme {
  Calls& c;
  explicit RecTheme(Calls& calls) : c(calls) {}
  void Init() override { c.push_back("Theme.Init"); }
};
struct RecBag : StartupServices::PropBag {
  Calls& c;
  // The two lengths are answers chosen by the test: by default no ID stream length at all, and a
  // favourites length of 0. Both queries stay out of the call list.
  std::optional<int64_t> ids;
  int64_t fav = 0;
  explicit RecBag(Calls& calls) : c(calls) {}
  void RestorePropBagIfPending() override { c.push_back("PropBag.RestorePropBagIfPending"); }
  void BackupPropBagIfDue() override { c.push_back("PropBag.BackupPropBagIfDue"); }
  void PropBagInitialize() override { c.push_back("PropBag.PropBagInitialize"); }
  std::optional<int64_t> IDStreamLength() override { return ids; }
  int64_t FavPropLength() override { return fav; }
  void PurgeProps() override { c.push_back("PropBag.PurgeProps"); }
  void PropBagClose() override { c.push_back("PropBag.PropBagClose"); }
  void ShowBag() override { c.push_back("PropBag.ShowBag"); }
};
struct RecDecorations : StartupServices::Decorations {
  Calls& c;
  explicit RecDecorations(Calls& calls) : c(calls) {}
  void Init() override { c.push_back("Decorations.Init"); }
};
struct RecEmoticons : StartupServices::Emoticons {
  Calls& c;
  explicit RecEmoticons(Calls& calls) : c(calls) {}
  void CacheSmileys(bool) override { c.push_back("Emoticons.CacheSmileys"); }
  void InitEmoticons() override { c.push_back("Emoticons.InitEmoticons"); }
  void InitSeasonal() override { c.push_back("Emoticons.InitSeasonal"); }
};
struct RecLogs : StartupServices::ChatLogs {
  Calls& c;
  explicit RecLogs(Calls& calls) : c(calls) {}
  void ShowHTMLAndReplay() override { c.push_back("ChatLogs.ShowHTMLAndReplay"); }
  void HideClassic() override { c.push_back("ChatLogs.HideClassic"); }
  void ShowClassic() override { c.push_back("ChatLogs.ShowClassic"); }
  void CreateClassicHidden() override { c.push_back("ChatLogs.CreateClassicHidden"); }
  void EnsureHTMLChatLog() override { c.push_back("ChatLogs.EnsureHTMLChatLog"); }
  void ApplyTitleBarToOpenLogs() override { c.push_back("ChatLogs.ApplyTitleBarToOpenLogs"); }
};
struct RecScript : StartupServices::ScriptEngine {
  Calls& c;
  std::vector<std::string> texts;
  explicit RecScript(Calls& calls) : c(calls) {}
  void ParseUserScript(const std::string& text) override {
    c.push_back("ScriptEngine.ParseUserScript");
    // Kept beside the entry, so texts[n] is the script of the n-th "ScriptEngine.ParseUserScript".
    texts.push_back(text);
  }
};

// A tab's connection that records what the new-connection entry and the shutdown do.
struct FakeConnection : Globals::ConnectionTarget {
  // Two separate states: a tab can be connected without being logged on, and the shutdown test
  // expects no goodbye for such a tab.
  bool connected = false, loggedIn = false;
  int byes = 0;
  std::string host;
  int64_t port = 0;
  void StopAutoReconnect() override {}
  bool IsConnected() override { return connected; }
  bool FullyLoggedIn() override { return loggedIn; }
  // Only counts; nothing goes out.
  void SendByeAndFlush() override { ++byes; }
  void ResetSession(const std::string&) override {}
  // Keeps host and port and drops the third argument. From then on SocketAddress answers with this
  // host.
  void SetServer(const std::string& h, int64_t p, int64_t) override {
    host = h;
    port = p;
  }
  std::string SocketAddress() override { return host; }
  void LogMessage(const std::string&) override {}
  void LogMessage(const std::string&, fw::Color) override {}
  void ClearRetryRegistration() override {}
  void ConnectDNS(bool, int64_t) override {}
};

class AppTest : public ::testing::Test {
public:
  void SetUp() override {
    // The counter and the list are cleared here and not just at construction, because a test may
    // call TearDown and SetUp again on the same fixture, as the shutdown cases do for each row.
    quitRequests = 0;
    calls.clear();
    root = kc_test::FreshFolder("app");
    program = root / "program";
    fs::create_directories(program / "Interface Graphics");
    // The XDG variables have to point into the test's folder before the application is built, so
    // that nothing is looked up in the real user's folders.
    dataHome.Set((root / "data").string());
    configHome.Set((root / "config").string());
    // Also run before the test, since a test on another fixture in the same process may have left
    // globals changed.
    ResetModules();
    // The name list request fails at once on a closed loopback port.
    kdnsSocket::sBaseURL = "http://127.0.0.1:" + std::to_string(kc_test::UnusedPort());
    app = std::make_unique<AppClass>();
    fw::Application::StartForTests();
    // A failure here ends SetUp at once, and googletest then skips the test body, so no test works
    // on a foreign application object.
    ASSERT_EQ(fw::Application::Current(), app.get()) << "another application object outlived its test";
    app->programFolderOverride = fw::FolderItem(program.string());
    // Just a program name, so the test runner's own arguments are not taken for the program's.
    app->argumentsOverride = std::vector<std::string>{"keldarchat"};
    // A quit request is counted and the process lives on. The lambda holds this fixture's address,
    // which is valid because TearDown destroys the application first.
    app->RequestQuit = [this] { ++quitRequests; };
  }
  // The application goes first, while the services and globals it may use are still in place. The
  // environment variables are not put back here but when the guards are destroyed with the
  // fixture.
  void TearDown() override {
    app.reset();
    ResetModules();
  }
  // Every piece of process-wide state that the tests alter has to be put back here; a new hook or
  // global used by a test needs its line too, or its value leaks into the next test.
  static void ResetModules() {
    Pref::ResetToInitialValues();
    Pref::menuChecks.clear();
    StartupServices::ResetAll();
    SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>());
    Globals::MainClosed = false;
    Globals::appIsQuitting = false;
    Globals::AppActive = false;
    Globals::App.AppLocked = false;
    Globals::App.UserSupport = {};
    Globals::App.ResourceFiles = {};
    Globals::CurrentConnection = nullptr;
    Globals::mSessionLog.reset();
    Globals::SetDataFolder({});
    fw::PromptTestHook = nullptr;
    fw::MessageBoxTestHook = nullptr;
    fw::MessageDialog::TestHook = nullptr;
    AppMenuServices::Install(nullptr);  // the program's hooks wrap it with the standard alert
  }
  // A new empty bag on disk under the test's folder, opened as the program's store opens
  // it; a message box that would ask on the way is answered yes.
  void OpenFreshDiskBag() {
    // The folder must exist and be entered as UserSupport before the store is installed and
    // opened. An earlier store is dropped first. The yes-hook stays in force until ResetModules
    // clears it.
    fs::create_directories(root / "bag");
    Globals::App.UserSupport = fw::FolderItem((root / "bag").string());
    fw::MessageBoxTestHook = [](const std::string&) { return true; };
    PropM::ResetBagStore();
    PropM::InstallDiskPropBag();
    PropM::PropBagInitialize();
  }
  // Installs a recorder for every service.
  void Record() {
    // These four are kept as members because tests set their answers or read what they collected;
    // the rest are seen through the call list alone. Call this after each SetUp, which resets the
    // services, and before Event_Open if the start-up's calls are to be recorded.
    main = std::make_shared<RecMain>(calls);
    bag = std::make_shared<RecBag>(calls);
    reports = std::make_shared<RecReports>(calls);
    script = std::make_shared<RecScript>(calls);
    // The cast to the interface names the service being replaced, while the member keeps the
    // recorder's own type with its extra fields.
    StartupServices::Install(std::shared_ptr<StartupServices::MainWindow>(main));
    StartupServices::Install(std::shared_ptr<StartupServices::PropBag>(bag));
    StartupServices::Install(std::shared_ptr<StartupServices::BugReports>(reports));
    StartupServices::Install(std::shared_ptr<StartupServices::ScriptEngine>(script));
    StartupServices::Install(std::shared_ptr<StartupServices::Translation>(std::make_shared<RecTranslation>(calls)));
    StartupServices::Install(std::shared_ptr<StartupServices::MediaSearch>(std::make_shared<RecMedia>(calls)));
    StartupServices::Install(std::shared_ptr<StartupServices::WebViews>(std::make_shared<RecWeb>(calls)));
    StartupServices::Install(std::shared_ptr<StartupServices::DebugConsole>(std::make_shared<RecConsole>(calls)));
    StartupServices::Install(std::shared_ptr<StartupServices::Bookmarks>(std::make_shared<RecBookmarks>(calls)));
    StartupServices::Install(std::shared_ptr<StartupServices::Theme>(std::make_shared<RecTheme>(calls)));
    StartupServices::Install(std::shared_ptr<StartupServices::Decorations>(std::make_shared<RecDecorations>(calls)));
    StartupServices::Install(std::shared_ptr<StartupServices::Emoticons>(std::make_shared<RecEmoticons>(calls)));
    StartupServices::Install(std::shared_ptr<StartupServices::ChatLogs>(std::make_shared<RecLogs>(calls)));
  }
  // Where the program's data lands once XDG_DATA_HOME is root/data. This only builds the path and
  // creates nothing.
  fs::path DataFolder() const { return root / "data" / "KeldarChat"; }
  std::string SessionLog() const { return ReadText(DataFolder() / "logs" / "session.log"); }
  // Preferences stored as a previous run would have left them.
  void StorePrefs(const std::function<void()>& set) {
    // Loading first means that the settings which set() leaves alone are saved with their stored
    // values. The argument true loads, false saves.
    Pref::LoadSavePrefs(true);
    set();
    Pref::LoadSavePrefs(false);
    // Memory is put back after saving, so a later start-up shows these values only if it really
    // read them from disk.
    Pref::ResetToInitialValues();
    Pref::menuChecks.clear();
  }

  // Declared first, so they take the old values before SetUp changes them and are destroyed last,
  // after the application. HOME is guarded as well, though SetUp does not change it, so a test may
  // set it freely.
  EnvGuard dataHome { "XDG_DATA_HOME" }, configHome { "XDG_CONFIG_HOME" }, home { "HOME" };
  fs::path root, program;
  std::unique_ptr<AppClass> app;
  int quitRequests = 0;
  // Stands before the recorders that refer to it; members are destroyed in reverse order, so the
  // list outlasts the fixture's pointers to them.
  Calls calls;
  std::shared_ptr<RecMain> main;
  std::shared_ptr<RecBag> bag;
  std::shared_ptr<RecReports> reports;
  std::shared_ptr<RecScript> script;
};

}  // namespace kc_app_test
