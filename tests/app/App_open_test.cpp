// The start-up sequence: its order, the situations that change it, and a whole run of the
// real application object on the loop under the test display.
#include "tests/app/AppFixture.h"

#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/MenuItem.h"
#include "platform/loop/Loop.h"

namespace kc_app_test {
namespace {

// Two records are compared: mStepsRun, the steps the application object itself notes, and calls,
// the service calls noted by the fixture. A step that calls no service shows in the first alone,
// so both are needed to pin the whole sequence.
TEST_F(AppTest, RunsEveryStepInOrderAndCallsTheServicesInTheirOrder) {
  Record();
  app->Event_Open();
  // A start that ends early leaves its last step at the back of a shorter list, so equal sizes
  // mean the sequence ran through. The ASSERT also keeps front() and back() off an empty vector.
  ASSERT_EQ(app->mStepsRun.size(), AppClass::StartupSteps().size());
  EXPECT_EQ(app->mStepsRun.front(), "perf probe");
  EXPECT_EQ(app->mStepsRun.back(), "deferred checks");
  EXPECT_TRUE(app->AppOpenComplete);
  EXPECT_EQ(quitRequests, 0);
  // A first run: the defaults check the chat log window and the toolbar, not the prop bag.
  // The translator, its cache and the media keys wait until the window is up.
  const Calls expected = {
      "WebViews.AutoCleanCacheIfNeeded", "BugReports.FlushPendingOnStartup",
      "Bookmarks.Load", "Theme.Init",
      "Main.Hide", "Main.SetFitHold", "Main.ToggleToolBar", "Main.SetFitHold", "Main.SetAuthoringButtonEnabled(false)",
      "Main.CloseRoomInfoWindow", "Main.Resizer", "Main.Show", "Main.ApplySavedWindowPosition", "Main.RefreshToolbar",
      "Translation.Init", "Translation.CacheInit", "MediaSearch.FetchGiphyKey", "MediaSearch.FetchPixabayKey",
      "Translation.CacheClear",
      "Main.MarkShownRoomUnconnected",
      "PropBag.RestorePropBagIfPending", "PropBag.BackupPropBagIfDue", "PropBag.PropBagInitialize",
      "Decorations.Init", "Emoticons.CacheSmileys", "Emoticons.InitEmoticons", "Emoticons.InitSeasonal",
      "Main.RefreshEmojiButtonIcon",
      "ChatLogs.ShowHTMLAndReplay", "Main.Show",
      "Main.ApplyChatBarStyle",
      "Main.RestoreTabSession",
      "ChatLogs.EnsureHTMLChatLog",
  };
  // Comparing whole vectors makes a missing, additional, repeated or swapped call fail. A new
  // service call in a start-up step therefore needs its place in the list above.
  EXPECT_EQ(calls, expected);
  // The deferred checks come after the handler has returned.
  calls.clear();
  // Since calls was emptied after the handler returned, the two entries awaited here can come only
  // from the loop.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return calls.size() >= 2; }, 10000));
  EXPECT_EQ(calls, (Calls{"Bookmarks.CheckWhatsNewOnLaunch", "DebugConsole.EnsureDebugAuthFresh"}));
}

TEST_F(AppTest, FillsTheApplicationStateTheOtherLayersRead) {
  auto bar = fw::MenuItem::Create("MenuBar");
  auto history = fw::MenuItem::Create("HistoryMenu", "History");
  // Five entries go in and the start takes one out, which gives the count of 4 checked below.
  for (const char* name : {"OptionsBack", "OptionsForth", "HistoryHome", "HistorySep", "HistoryItem"})
    history->Append(fw::MenuItem::Create(name, name));
  bar->Append(history);
  auto help = fw::MenuItem::Create("HelpMenu", "Help");
  auto beta = fw::MenuItem::Create("HelpBetaNotify", "Notify Me About New Betas");
  // Hidden and unchecked before the start, so that both states seen afterwards are the start's own
  // work.
  beta->SetVisible(false);
  help->Append(beta);
  bar->Append(help);
  bar->Append(fw::MenuItem::Create("oper", "Operator"));
  app->SetMenuBar(bar);
  StorePrefs([] { Pref::betaNotify = true; });
  app->Event_Open();
  EXPECT_EQ(&App(), app.get());
  // The history placeholder is gone, the beta item shows its setting, the Operator menu
  // starts closed.
  EXPECT_EQ(history->Count(), 4);
  EXPECT_FALSE(bar->Find("HistoryItem"));
  EXPECT_TRUE(beta->Visible());
  EXPECT_TRUE(beta->Checked());
  EXPECT_FALSE(bar->Child("oper"));
  EXPECT_EQ(app->dpiScale, 1.0);
  EXPECT_EQ(Globals::MyLineEnd, "\n");
  EXPECT_TRUE(Globals::AppActive);
  // The mask looks at this one bit and leaves the other flags free to change.
  EXPECT_EQ(Pref::BlowInfoFlags & 2, 2);
  EXPECT_FALSE(Pref::EmojiPickerVisible);
  EXPECT_TRUE(Pref::translateCacheInvalidatedV2);
  EXPECT_EQ(Globals::App.UserSupport.NativePath(), DataFolder().string());
  EXPECT_EQ(Globals::App.ResourceFiles.NativePath(), (program / "Interface Graphics").string());
  EXPECT_EQ(app->cyborgRealm.Name(), "tempCyborgRealm");
  // Hue 0, 1/4 and 1/2 at half saturation and full value.
  EXPECT_EQ(Globals::bubblecolors[0], fw::Color::RGB(255, 128, 128));
  // Index 4 is hue 1/4, so neighbouring colours lie 1/16 apart. That hue is halfway between yellow
  // and green: green stays at 255, blue falls to 255 * 0.5 = 127.5, rounded to 128, and red to 255
  // * 0.75 = 191.25, rounded to 191.
  EXPECT_EQ(Globals::bubblecolors[4], fw::Color::RGB(191, 255, 128));
  EXPECT_EQ(Globals::bubblecolors[8], fw::Color::RGB(128, 255, 255));
  EXPECT_NE(SessionLog().find("== session start "), std::string::npos);
}

// Each row is a start of its own: arrange changes the fresh fixture, Event_Open runs, and check
// looks at the fixture and at the connection the start was given.
TEST_F(AppTest, SituationsChangeTheSequenceAsTheyShould) {
  struct Case {
    const char* name;
    std::function<void(AppTest&)> arrange;
    std::function<void(AppTest&, FakeConnection&)> check;
  };
  // The first line with exactly this text decides, and it counts only in blue. Text that merely
  // contains the wanted words does not match.
  const auto logged = [](AppTest& t, const std::string& text) {
    for (auto& [line, colour] : t.main->lines)
      if (line == text) return colour == fw::Color::RGB(0, 0, 255);
    return false;
  };
  const Case cases[] = {
      {"address on the command line wins over tabs and home server",
       [](AppTest& t) {
         // The first element stands where argv[0] would, so the address is the second. It splits
         // into host a.example and port 9001, and the capitals show that the scheme's case does
         // not matter.
         t.app->argumentsOverride = std::vector<std::string>{"keldarchat", "KELDAR://a.example:9001/7"};
         t.main->restoredTabs = 2;
       },
       [](AppTest& t, FakeConnection& c) {
         EXPECT_EQ(c.host, "a.example");
         EXPECT_EQ(c.port, 9001);
         // Two tabs were there to restore, yet the restore is not even called once an address was
         // given.
         EXPECT_EQ(std::count(t.calls.begin(), t.calls.end(), "Main.RestoreTabSession"), 0);
       }},
      {"saved tabs start their auto-connect; no home server",
       [](AppTest& t) { t.main->restoredTabs = 1; },
       [](AppTest& t, FakeConnection& c) {
         // The fake's host stays empty until something connects through it, so an empty host means
         // that no connection was started here.
         EXPECT_EQ(c.host, "");
         EXPECT_EQ(std::count(t.calls.begin(), t.calls.end(), "Main.StartTabAutoConnect"), 1);
       }},
      {"home server of the first run's defaults",
       [](AppTest&) {},
       [](AppTest&, FakeConnection& c) { EXPECT_EQ(c.host, "welcome." + Pref::kMakerDomain); }},
      {"nothing to connect to: no connection, no announcement",
       [](AppTest& t) { t.StorePrefs([] { Pref::homekeldar.clear(); }); },
       [logged](AppTest& t, FakeConnection& c) {
         // With no address, a wrongly written announcement would be the prefix and nothing after
         // it, which is the text looked for.
         EXPECT_EQ(c.host, "");
         EXPECT_FALSE(logged(t, Strings::connectingto() + ": "));
       }},
      {"the shown room's address is announced",
       [](AppTest& t) { t.main->address = "b.example:9998"; },
       [logged](AppTest& t, FakeConnection&) { EXPECT_TRUE(logged(t, "Connecting to: b.example:9998")); }},
      {"Cyborg.txt missing",
       [](AppTest&) {},
       [logged](AppTest& t, FakeConnection&) {
         EXPECT_TRUE(logged(t, "Cyborg.txt not found!"));
         // No text at all was handed to the script, not even an empty one.
         EXPECT_TRUE(t.script->texts.empty());
       }},
      {"Cyborg.txt present: read and handed on, not reported",
       [](AppTest& t) { WriteText(t.DataFolder() / "Cyborg.txt", "ON SIGNON { \"hi\" SAY }"); },
       [logged](AppTest& t, FakeConnection&) {
         EXPECT_FALSE(logged(t, "Cyborg.txt not found!"));
         EXPECT_EQ(t.script->texts, (std::vector<std::string>{"ON SIGNON { \"hi\" SAY }"}));
       }},
      {"prop bag clean-up is strict: exactly 200000 bytes more is not enough",
       [](AppTest& t) {
         // 300000 - 100000 = 200000, which just meets the limit and so does not start a clean-up.
         t.bag->ids = 300000;
         t.bag->fav = 100000;
       },
       [logged](AppTest& t, FakeConnection&) {
         EXPECT_FALSE(t.app->mPurgeTimer);
         EXPECT_FALSE(logged(t, "Cleaning Prop Bag..."));
       }},
      {"prop bag clean-up due: announced, purged once 500 ms later",
       [](AppTest& t) {
         t.bag->ids = 300000;
         // 300000 - 99999 = 200001, one byte over the limit, the smallest difference that starts a
         // clean-up.
         t.bag->fav = 99999;
       },
       [logged](AppTest& t, FakeConnection&) {
         EXPECT_TRUE(logged(t, "Cleaning Prop Bag..."));
         // The timer must already exist when Event_Open returns, while the purge itself waits for
         // the loop. Once it has fired the timer is gone.
         ASSERT_TRUE(t.app->mPurgeTimer);
         EXPECT_TRUE(kc_test::RunLoopUntil(
             [&] { return std::count(t.calls.begin(), t.calls.end(), "PropBag.PurgeProps") == 1; }, 3000));
         EXPECT_FALSE(t.app->mPurgeTimer);
       }},
      {"debug console on: shown again",
       [](AppTest& t) { t.StorePrefs([] { Pref::debugConsoleEnabled = true; }); },
       [](AppTest& t, FakeConnection&) {
         EXPECT_EQ(std::count(t.calls.begin(), t.calls.end(), "DebugConsole.Show"), 1);
       }},
      {"translation not always on: switched off at every start",
       [](AppTest& t) { t.StorePrefs([] { Pref::translateEnabled = true; }); },
       [](AppTest&, FakeConnection&) {
         // The preference and the menu's check mark are separate states, and both have to be off.
         EXPECT_FALSE(Pref::translateEnabled);
         EXPECT_FALSE(Pref::MenuChecked("OptionsTranslate"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework has already called SetUp once, so that fixture is taken down before a new
    // one is built for the row. The last row's fixture is left to the framework's own TearDown.
    TearDown();
    SetUp();
    calls.clear();
    Record();
    auto connection = std::make_shared<FakeConnection>();
    Globals::CurrentConnection = [connection] { return connection; };
    // Comes after SetUp, whose fakes and folders it changes, and before Event_Open, which reads
    // them.
    c.arrange(*this);
    app->Event_Open();
    EXPECT_TRUE(app->AppOpenComplete);
    c.check(*this, *connection);
  }
}

TEST_F(AppTest, MissingResourcesOrDataFolderEndTheStartUpWithAMessage) {
  struct Case {
    const char* name;
    std::function<void(AppTest&)> arrange;
    const char* lastStep;
    std::string message;
  };
  const Case cases[] = {
      {"no Interface Graphics", [](AppTest& t) { fs::remove_all(t.program / "Interface Graphics"); },
       "resource folder", "Resource Files were not found, looks like you need to re-install."},
      {"data folder impossible: a file stands in its place",
       [](AppTest& t) { WriteText(t.root / "data" / "KeldarChat", "not a folder"); }, "data folder",
       "KeldarChat needs to be re-installed, support files are missing!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::vector<std::string> shown;
    fw::MessageBoxTestHook = [&](const std::string& text) {
      shown.push_back(text);
      return true;
    };
    c.arrange(*this);
    app->Event_Open();
    // A step is noted even when it ends the sequence, so the last name tells where the start
    // stopped.
    EXPECT_EQ(app->mStepsRun.back(), c.lastStep);
    // Exactly one message: a later step that ran on and complained as well would make the list
    // longer.
    EXPECT_EQ(shown, (std::vector<std::string>{c.message}));
    EXPECT_EQ(quitRequests, 1);
    EXPECT_FALSE(app->AppOpenComplete);
  }
}

TEST_F(AppTest, AStepThatThrowsEndsTheSequenceAndTheRunCountsAsACrash) {
  struct Throwing : StartupServices::PropBag {
    // The text serves as a marker, followed from here into the pending crash summary and then into
    // what the next start detects.
    void PropBagInitialize() override { throw fw::IOException("bag unreadable", 5); }
  };
  Record();
  reports->dialogAnswer = true;  // the report dialog: Continue
  // The crash dialog: "Send with a note…", which opens the report dialog over the crash.
  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.AlternateActionButton; };
  StartupServices::Install(std::shared_ptr<StartupServices::PropBag>(std::make_shared<Throwing>()));
  // As the loop does with what a handler lets out.
  fw::CallLater(0, [&] { app->Event_Open(); });
  // The check for an empty list comes first, as the queued start may not have noted a step yet and
  // back() needs one. A timeout shows in the expectation on the last step below.
  kc_test::RunLoopUntil([&] { return !app->mStepsRun.empty() && app->mStepsRun.back() == "prop bag"; }, 10000);
  fw::DoEvents(10);
  EXPECT_EQ(app->mStepsRun.back(), "prop bag");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "BugReports.ShowReportBugDialog"), 1);
  EXPECT_NE(Globals::pendingCrashSummary.find("bag unreadable"), std::string::npos);
  EXPECT_FALSE(app->AppOpenComplete);
  // The closing work still runs after a crash, but must not write the clean shutdown mark, or the
  // next start would take this run for a good one.
  app->CloseWork();
  EXPECT_EQ(SessionLog().find("== clean shutdown "), std::string::npos);
  // The next start judges this run.
  Globals::mSessionLog.reset();
  EXPECT_NE(Globals::DetectPriorCrash().find("bag unreadable"), std::string::npos);
}

TEST_F(AppTest, AQuitDuringTheStartUpsPumpEndsTheStartUpThere) {
  Record();
  auto connection = std::make_shared<FakeConnection>();
  Globals::CurrentConnection = [connection] { return connection; };
  // Runs inside the 5 ms pump of the main window step, as a closed window's quit would.
  fw::CallLater(0, [&] { app->Event_Close(); });
  app->Event_Open();
  EXPECT_EQ(app->mStepsRun.back(), "main window");
  EXPECT_FALSE(app->AppOpenComplete);
  EXPECT_EQ(connection->host, "");  // no connection started behind the quit
  // The prop bag step comes after the main window step, so a single call here would mean that the
  // sequence went on after the quit.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PropBag.PropBagInitialize"), 0);
  // Nor a look-up or the translation cache, which wait for the window.
  for (const char* later : {"Translation.Init", "Translation.CacheInit", "MediaSearch.FetchGiphyKey"})
    EXPECT_EQ(std::count(calls.begin(), calls.end(), later), 0) << later;
}

// The whole program's life on the real loop: open runs when the loop starts, the quit
// closes it, and the next start finds a clean end.
TEST_F(AppTest, ARealRunOpensOnTheLoopAndQuitsCleanly) {
  bool openSeen = false;
  // Queued before Run, which does not return until the program quits. The flag is taken before
  // Quit, so it tells whether the start was complete while the program was still running.
  fw::CallLater(300, [&] {
    openSeen = app->AppOpenComplete;
    app->Quit();
  });
  // Run takes argv as main does, with writable strings and a null pointer at the end, so a string
  // literal would not do.
  char arg0[] = "keldarchat";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(app->Run(1, argv), 0);
  EXPECT_TRUE(openSeen);
  EXPECT_TRUE(app->mCloseWorkDone);
  const std::string log = SessionLog();
  EXPECT_NE(log.find("== session start "), std::string::npos);
  EXPECT_NE(log.find("== clean shutdown "), std::string::npos);
  // An empty answer means no crash was found, the counterpart of the run above whose exception
  // text comes back.
  EXPECT_EQ(Globals::DetectPriorCrash(), "");
}

}  // namespace
}  // namespace kc_app_test
