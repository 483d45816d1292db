// The main window's tabs and the classic chat log window: each new tab gets a view, a tab
// switch shows that tab's view, and the room's own lines land in it.
#include "tests/mainwindow/MainWindowFixture.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/ClassicLogInstall.h"
#include "ui/chatlog/LogWindow.h"

using namespace kc_test;

namespace {

class MainClassicLogTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Globals::MyLineEnd = "\n";
    ChatLog::mLogEverOpened() = false;
    InstallClassicChatLog();
  }
  void TearDown() override {
    LogWindow::Discard();
    ChatLog::mLogEverOpened() = false;
    SessionHooks::Install(std::shared_ptr<SessionHooks::Room>());
    RoomModelHooks::Current().LogWindowTitle = nullptr;
    RoomModelHooks::Current().SetLogWindowTitle = nullptr;
    MainWindowTest::TearDown();
  }
};

TEST_F(MainClassicLogTest, EachTabHasItsViewAndTheShownTabsViewShows) {
  auto first = AddTab("One");
  auto second = AddTab("Two");
  auto log = LogWindow::IfOpen();
  ASSERT_TRUE(log);
  ASSERT_EQ(log->ViewCount(), w->roomarray.size()) << "the window's first tab has one too";
  ASSERT_EQ(w->roomarray.size(), 3u);
  auto firstView = log->ViewOf(*first, false), secondView = log->ViewOf(*second, false);
  ASSERT_TRUE(firstView && secondView);
  EXPECT_TRUE(secondView->Visible()) << "the new tab is the shown one";
  EXPECT_FALSE(firstView->Visible());
  ShowAndSettle(*log);
  first->logmsg("to the first tab", fw::Color::RGB(0, 0, 0xFF));
  second->logmsg("to the second tab", fw::Color());
  EXPECT_EQ(firstView->Text(), "\nto the first tab");
  EXPECT_EQ(secondView->Text(), "\nto the second tab");
  // The recorder installed before still sees the lines for the HTML chat log.
  EXPECT_FALSE(recorder_->lines.empty());
  w->ROOMchange(1);
  EXPECT_TRUE(firstView->Visible());
  EXPECT_FALSE(secondView->Visible());
  EXPECT_EQ(log->ActiveChatLog(), firstView);
}

}  // namespace
