// The small windows as the program installs them: the Help menu's About item opens the
// about box once, and closing it lets the next one be built.
#include <gtest/gtest.h>

#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "app/SmallWindowsSide.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "platform/gui/MenuItem.h"
#include "platform/loop/Loop.h"
#include "tests/app/AppFixture.h"
#include "ui/ProgressDisplay.h"
#include "ui/emoticons/SeasonalEmojis.h"
#include "windows/small/about.h"

namespace kc_app_test {
namespace {

class SmallWindowsSide : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    MainMenuBar::Menu() = MainMenuBar::Build();
    RegisterAppMenuHandlers(*app);
    InstallSmallWindows();
  }
  void TearDown() override {
    AppMenuServices::Install(nullptr);
    ChatBarServices::Current() = ChatBarServices {};
    SeasonalEmojis::RefreshPicker = nullptr;
    ProgressDisplay::Install(nullptr);
    MainMenuBar::Menu() = MainMenuBar::Build();
    AppTest::TearDown();
  }
};

TEST_F(SmallWindowsSide, TheAboutItemOpensOneBox) {
  auto item = MainMenuBar::Menu()->Find("AppleAboutKeldarChat");
  ASSERT_TRUE(item);
  app->HandleMenu(*item);
  auto box = about::IfOpen();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->Visible());
  app->HandleMenu(*item);
  EXPECT_EQ(about::IfOpen(), box);
  box->Close();
  fw::DoEvents(1);
  EXPECT_FALSE(about::IfOpen());
}

}  // namespace
}  // namespace kc_app_test
