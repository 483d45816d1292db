// The small services: the prior run's crash report, the delayed update check through the
// hooks the program installs, and the chat log title bar.
#include "tests/app/AppFixture.h"

#include "app/AppDialogs.h"
#include "app/ProgramHooks.h"
#include "core/Strings.h"
#include "net/TransferHooks.h"
#include "room/model/RoomModelHooks.h"

namespace kc_app_test {
namespace {

class ServicesTest : public AppTest {
public:
  void SetUp() override {
    AppTest::SetUp();
    savedBase = TransferHooks::updateServiceBase;
    savedLog = TransferHooks::RoomLogMsg;
    savedChat = TransferHooks::RoomLocalChat;
    TransferHooks::updateServiceBase = "http://127.0.0.1:" + std::to_string(kc_test::UnusedPort()) + "/";
  }
  void TearDown() override {
    TransferHooks::updateServiceBase = savedBase;
    TransferHooks::RoomLogMsg = savedLog;
    TransferHooks::RoomLocalChat = savedChat;
    RoomModelHooks::Current().Settings = nullptr;
    AppTest::TearDown();
  }
  // A previous run that opened its session log and never closed it.
  void LeaveACrashedRun() {
    WriteText(DataFolder() / "logs" / "session.log", "== session start 2026-01-01 10:00:00 KeldarChat\n");
    WriteText(DataFolder() / "logs" / "crashring.log", std::string("[10:00:01.000] [ERR] it\0 broke", 30));
  }
  std::string savedBase;
  std::function<void(const std::string&, fw::Color)> savedLog;
  std::function<void(const std::string&)> savedChat;
};

TEST_F(ServicesTest, APriorCrashIsReportedOnceAboutThreeSecondsAfterTheStart) {
  Record();
  LeaveACrashedRun();
  app->Event_Open();
  EXPECT_EQ(app->mPriorCrashLog, "[10:00:01.000] [ERR] it broke");
  EXPECT_TRUE(reports->sent.empty());
  const double start = fw::Microseconds();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !reports->sent.empty(); }, 15000));
  EXPECT_GE((fw::Microseconds() - start) / 1000, 2500);
  ASSERT_EQ(reports->sent.size(), 1u);
  EXPECT_EQ(reports->sent[0].kind, "crash");
  EXPECT_EQ(reports->sent[0].summary, "Auto-detected unexpected shutdown (prior session)");
  EXPECT_EQ(reports->sent[0].log, "[10:00:01.000] [ERR] it broke");
  app->ShowCrashReportPrompt();
  EXPECT_EQ(reports->sent.size(), 1u);
}

TEST_F(ServicesTest, NoReportWhenRefusedOrAfterACleanRun) {
  Record();
  StorePrefs([] { Pref::crashReportingEnabled = false; });
  LeaveACrashedRun();
  app->Event_Open();
  app->ShowCrashReportPrompt();
  EXPECT_TRUE(app->mPriorCrashLog.empty());
  EXPECT_TRUE(reports->sent.empty());
  app->CloseWork();

  // This run ended cleanly: the next start has nothing to report.
  TearDown();
  SetUp();
  Record();
  app->Event_Open();
  EXPECT_TRUE(app->mPriorCrashLog.empty());
}

TEST_F(ServicesTest, TheUpdateCheckRunsFromTheLoopAndWritesToTheShownRoom) {
  Record();
  InstallProgramHooks();
  StartupServices::Install(std::shared_ptr<StartupServices::MainWindow>(main));
  app->checkversion(0, true);
  EXPECT_TRUE(main->lines.empty());  // not inside the call
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !main->lines.empty(); }, 10000));
  EXPECT_EQ(main->lines.front().first, Strings::checkingnewversion());
  // The check ends here, refused, so that its answer does not reach a later test's hooks.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return main->lines.back().first == Strings::versioncheck_skipped(); }, 10000));
  // The other hooks the program installs.
  EXPECT_TRUE(dynamic_cast<AppDialogs*>(&SessionHooks::Get<SessionHooks::Dialogs>()));
  Pref::proprequestdelay = 250;
  Pref::enterleave = true;
  const RoomModelSettings settings = RoomModelSettings::FromPref();
  EXPECT_EQ(settings.proprequestdelay, 250);
  EXPECT_TRUE(settings.enterleave);
  EXPECT_EQ(settings.nametagfontmenu, "Arial");  // none chosen: the model's own
}

TEST_F(ServicesTest, TheTitleBarToggleFlipsThePreferenceAndReappliesIt) {
  Record();
  const bool before = Pref::chatLogNoTitleBar;
  app->ToggleChatLogTitleBar();
  EXPECT_NE(Pref::chatLogNoTitleBar, before);
  app->ToggleChatLogTitleBar();
  EXPECT_EQ(Pref::chatLogNoTitleBar, before);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ChatLogs.ApplyTitleBarToOpenLogs"), 2);
  app->SetBrowserUA("");
  EXPECT_EQ(app->browserUserAgent, "");
  EXPECT_EQ(app->releasenotesURL(), "VersionCheck/LINUXreleasenotes.html");
  EXPECT_EQ(app->betaNotesURL(), "beta/betanotes-LINUX.html");
}

}  // namespace
}  // namespace kc_app_test
