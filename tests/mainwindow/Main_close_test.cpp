/*
 * Closes the main window in different states and checks what the close leaves behind: the [QUIT]
 * log lines, the saved tab list, the settings file, the closing flags in Globals and the number of
 * quits. The fixture's window w starts with one tab, and AddTab appends more. Hooks in
 * MainWindowServices::Current() are replaced to refuse a close, make a step throw or capture a
 * value. A refused Close() returns false and must leave the quit count at zero, while one that
 * goes through counts a single quit.
 */
#include "tests/mainwindow/MainWindowFixture.h"

#include "platform/files/SpecialFolder.h"
#include "tests/support/ScriptedServer.h"

namespace kc_test {
namespace {

fw::FolderItem settingsFile() { return Globals::PrefsFolderForApp().Child("Settings"); }

TEST_F(MainWindowTest, TheCloseLogsEveryRoomInTabOrderAndQuits) {
  w->currentroom->servername = "Alpha";
  AddTab("Beta");
  AddTab("Gamma");
  Pref::rememberTabs = true;
  // Index 1 is Beta, since the window's own tab holds index 0. The other two tabs get no address,
  // so one entry is expected below.
  w->roomarray[1]->Kaddy = "beta.example";
  w->roomarray[1]->Kport = 9999;
  ASSERT_TRUE(w->Close());
  std::vector<std::string> texts;
  for (const auto& line : RingLines("[QUIT]")) texts.push_back(Text(line));
  const std::vector<std::string> expected = {
      "[QUIT] tabs and preferences saved; closing 3 room(s)",
      "[QUIT] closing room 1: Alpha",
      "[QUIT] closing room 2: Beta",
      "[QUIT] closing room 3: Gamma",
      "[QUIT] all rooms closed",
  };
  EXPECT_EQ(texts, expected);
  EXPECT_TRUE(Globals::MainClosed);
  EXPECT_TRUE(Globals::appIsQuitting);
  EXPECT_EQ(quits_, 1);
  // Only the tab with an address is saved, under its server's name.
  ASSERT_EQ(Pref::savedTabs.size(), 1u);
  // rfind with position 0 returns 0 only if the entry starts with this text, so whatever follows
  // the last tab character is left open.
  EXPECT_EQ(Pref::savedTabs[0].rfind("Beta\tkeldar://beta.example:9999/0\t", 0), 0u) << Pref::savedTabs[0];
  EXPECT_TRUE(settingsFile().Exists());
  EXPECT_FALSE(MainIfOpen());
  // A second close during the quit writes only its own line.
  auto second = std::make_shared<class Main>();
  // The handler runs directly on a fresh window while the flags of the first close are still set.
  // Both counts below must stay at one.
  second->Event_Close();
  auto nothingSaved = RingLines("[QUIT] a second Main closed during the quit -- nothing saved");
  EXPECT_EQ(nothingSaved.size(), 1u);
  EXPECT_EQ(RingLines("[QUIT] all rooms closed").size(), 1u);
  EXPECT_EQ(quits_, 1);
}

TEST_F(MainWindowTest, WithTheStartUpLockNothingIsSavedButTheTrailIsWritten) {
  Globals::App.AppLocked = true;
  // With this on and an address in the tab, an unlocked close would replace the saved list, so the
  // old entry surviving shows the lock at work.
  Pref::rememberTabs = true;
  Pref::savedTabs = {"keldar://kept:9998/1"};
  w->currentroom->Kaddy = "shown.example";
  // Removed first, so that a file found after the close could only have been written by it.
  settingsFile().Delete();
  const Pref::Place before = Pref::KelwinXY;
  ASSERT_TRUE(w->Close());
  EXPECT_EQ(Pref::savedTabs, Pref::TextList {"keldar://kept:9998/1"});
  EXPECT_EQ(Pref::KelwinXY, before);
  EXPECT_FALSE(settingsFile().Exists());
  EXPECT_EQ(RingLines("[QUIT] tabs and preferences saved; closing 1 room(s)").size(), 1u);
  EXPECT_EQ(quits_, 1);
}

TEST_F(MainWindowTest, AFailingStepIsLoggedAndTheQuitStillComes) {
  // A tab session that cannot be read back is one failure; a null tab entry is skipped.
  Pref::rememberTabs = true;
  w->roomarray.push_back(nullptr);
  // The exception's message must end up in the log line of the failed step, and the steps after it
  // must still run.
  MainWindowServices::Current().QuitMaximized = [](bool) { throw fw::IOException("the application is gone"); };
  ASSERT_TRUE(w->Close());
  EXPECT_EQ(RingLines("[QUIT] maximised state failed: the application is gone").size(), 1u);
  EXPECT_EQ(RingLines("[QUIT] closing room").size(), 1u);
  EXPECT_EQ(RingLines("[QUIT] all rooms closed").size(), 1u);
  EXPECT_EQ(quits_, 1);
  EXPECT_TRUE(Globals::MainClosed);
}

TEST_F(MainWindowTest, UnsavedScriptEditsKeepTheWindowOpenUntilTheyMayGo) {
  bool mayDrop = false;
  // mayDrop is captured by reference, so the same hook gives the new answer at the second Close().
  MainWindowServices::Current().ScriptEditsMayBeDropped = [&] { return mayDrop; };
  EXPECT_FALSE(w->Close());
  EXPECT_FALSE(w->IsClosed());
  EXPECT_EQ(quits_, 0);
  mayDrop = true;
  EXPECT_TRUE(w->Close());
  EXPECT_EQ(quits_, 1);
}

TEST_F(MainWindowTest, TheCloseQuestionOfAQuitNotesTheMaximisedStateBothMustAgree) {
  struct Case {
    bool fillsScreen, prefMaximized, expected;
  };
  for (const Case c : {Case {true, true, true}, Case {true, false, false}, Case {false, true, false}}) {
    const int64_t side = c.fillsScreen ? 1240 : 600;
    // One fixed screen replaces the real ones: 1240x980 counts as filling 1280x1024, 600x500 does
    // not.
    Pref::Screens = [] { return std::vector<Pref::ScreenArea> {{0, 0, 1280, 1024, 0, 0, 1280, 1024}}; };
    w->Resize(side, c.fillsScreen ? 980 : 500);
    ASSERT_TRUE(RunLoopUntil([&] { return w->Width() == side; }, 20000));
    Pref::Maximized = c.prefMaximized;
    // The previous round left this true, which would let the check below pass without the call
    // setting it.
    Globals::appIsQuitting = false;
    bool told = false;
    MainWindowServices::Current().QuitMaximized = [&](bool m) { told = m; };
    EXPECT_FALSE(w->Event_CancelClose(true));
    EXPECT_TRUE(Globals::appIsQuitting);
    EXPECT_EQ(w->QuitMaximized, c.expected);
    EXPECT_EQ(told, c.expected);
    EXPECT_TRUE(w->QuitMaximizedKnown);
  }
}

TEST_F(MainWindowTest, AConnectedTabGetsItsGoodbyeBeforeItIsClosed) {
  ScriptedServer server;
  TheRoom& room = *w->currentroom;
  room.servername = "Loop";
  room.SetAddress("127.0.0.1");
  room.SetPort(server.Port());
  room.Connect();
  ASSERT_TRUE(RunLoopUntil([&] { return room.IsConnected(); }, 10000));
  // The loop above waits only for the connection, so the logged-in state is set by hand.
  room.fullyloggedin = true;
  ASSERT_TRUE(w->Close());
  EXPECT_TRUE(server.WaitForText("bye ", 0, 10000));
  EXPECT_FALSE(room.IsConnected());
  EXPECT_EQ(RingLines("[QUIT] closing room 1: Loop").size(), 1u);
}

}  // namespace
}  // namespace kc_test

#include "core/ProgressGuard.h"
#include "platform/loop/Loop.h"

namespace kc_test {
namespace {

// Work that lets events in through the progress window keeps its main window: a close
// asked for meanwhile comes once the work is over.
TEST_F(MainWindowTest, ACloseDuringALongOperationWaitsForItsEnd) {
  {
    // The run lasts until the closing brace of this block; while it lives, a second Run is not
    // granted.
    ProgressGuard::Run run;
    ASSERT_TRUE(run.granted);
    EXPECT_FALSE(ProgressGuard::Run().granted) << "one long operation at a time";
    EXPECT_FALSE(w->Close());
    EXPECT_FALSE(Globals::MainClosed);
    EXPECT_EQ(quits_, 0);
  }
  // Close() is not called again: the request refused above is carried out from the loop.
  ASSERT_TRUE(fw::RunLoopUntil([] { return Globals::MainClosed; }, 10000)) << "the close did not come after the work";
  EXPECT_EQ(quits_, 1);
}

}  // namespace
}  // namespace kc_test
