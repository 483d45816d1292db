// The main window's tabs as the program installs them, with the HTML chat log beside them:
// a tab switch shows that tab's lines in the log at once, and a closed tab's lines go.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AppMenuServices.h"
#include "app/HtmlChatLogSide.h"
#include "app/StartupServices.h"
#include "app/TabSessionSide.h"
#include "mainwindow/MainTabsHooks.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "ui/htmllog/ChatLogPrototype.h"
#include "ui/tabs/CustomTabPanelTabs.h"

namespace {

class TabSessionSideTest : public kc_test::MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    InstallTabSession();
    InstallHtmlChatLogSide();
    Pref::useNewChatLog = true;
  }
  void TearDown() override {
    ChatLogPrototypeReset();
    ChatLogPrototypeServices() = ChatLogPrototype::Services();
    MainTabsHooks::Install(nullptr);
    AppMenuServices::Install(nullptr);
    StartupServices::Install(std::shared_ptr<StartupServices::MainWindow>());
    StartupServices::Install(std::shared_ptr<StartupServices::ChatLogs>());
    MainWindowTest::TearDown();
  }
  int64_t IndexOf(const std::shared_ptr<TheRoom>& room) const {
    return std::find(w->roomarray.begin(), w->roomarray.end(), room) - w->roomarray.begin();
  }
};

TEST_F(TabSessionSideTest, TheHtmlLogFollowsTheShownTabAndForgetsAClosedOne) {
  auto log = ChatLogPrototypeInstance();
  auto a = AddTab("A");
  auto b = AddTab("B");
  EXPECT_EQ(log->ActiveRoom(), b.get()) << "a new tab is the log's room";
  log->AppendRealMessage(*a, "a line of A", fw::Color::RGB(0, 0, 0));
  log->AppendRealMessage(*b, "a line of B", fw::Color::RGB(0, 0, 0));
  ASSERT_TRUE(log->Buffer(*a) && !log->Buffer(*a)->empty());

  w->CustomTabPanelTabs1()->setValue(IndexOf(a));
  ASSERT_EQ(w->currentroom, a);
  EXPECT_EQ(log->ActiveRoom(), a.get()) << "the switch reached the log before any timer ran";

  // The test still holds the closed room: only the close itself can have let its lines go.
  w->CustomTabPanelTabs1()->removeTab(IndexOf(a));
  ASSERT_EQ(IndexOf(a), int64_t(w->roomarray.size())) << "the tab is closed";
  EXPECT_EQ(log->Buffer(*a), nullptr);
  ASSERT_TRUE(log->Buffer(*b));
  EXPECT_FALSE(log->Buffer(*b)->empty()) << "the open tab keeps its lines";
}

}  // namespace
