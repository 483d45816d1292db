// The HTML chat log in the program's menus: the Chat Log item opens and closes the window,
// the switch to the classic log hides it and shows the classic one, and back.
#include <gtest/gtest.h>

#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "app/ClassicChatLogSide.h"
#include "app/HtmlChatLogSide.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/PushButton.h"
#include "ui/ThemedBevelButton.h"
#include "room/chat/ChatHooks.h"
#include "tests/app/AppFixture.h"
#include "ui/chatlog/LogWindow.h"
#include "ui/htmllog/ChatLogPrototype.h"

namespace kc_app_test {
namespace {

class HtmlLogMenuTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    AppMenuServices::Install(nullptr);
    ChatHooks::Install(nullptr);
    MainWindowServices::Current() = MainWindowServices {};
    MainMenuBar::Menu() = MainMenuBar::Build();
    InstallClassicChatLogSide();
    InstallHtmlChatLogSide();
    RegisterAppMenuHandlers(*app);
    // The menu bar's checks, as the main window's hooks give them to the program.
    Pref::SetMenuCheck = [](const std::string& name, bool checked) { MenuState::SetChecked(name, checked); };
  }
  void TearDown() override {
    Pref::SetMenuCheck = nullptr;
    ChatLogPrototypeReset();
    ChatLogPrototypeServices() = ChatLogPrototype::Services();
    if (auto w = LogWindow::IfOpen()) w->Hide();
    AppMenuServices::Install(nullptr);
    ChatHooks::Install(nullptr);
    MainWindowServices::Current() = MainWindowServices {};
    MainMenuBar::Menu() = MainMenuBar::Build();
    AppTest::TearDown();
  }
  bool choose(const std::string& name) {
    auto item = MainMenuBar::Menu()->Find(name);
    EXPECT_TRUE(item) << name;
    return item && app->HandleMenu(*item);
  }
  bool htmlShown() { return ChatLogPrototypeExists() && ChatLogPrototypeInstance()->Visible(); }
  bool classicShown() {
    auto w = LogWindow::IfOpen();
    return w && w->Visible();
  }
};

TEST_F(HtmlLogMenuTest, TheChatLogItemOpensAndClosesTheHtmlWindowAndTheSwitchTradesPlaces) {
  Pref::useNewChatLog = true;
  struct Step {
    const char* item;
    bool html, classic;
  } steps[] = {
      {"OptionsChatLog", true, false},
      {"OptionsChatLog", false, false},
      {"OptionsChatLog", true, false},
      {"OptionsClassicChatLog", false, true},
      {"OptionsClassicChatLog", true, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.item);
    EXPECT_TRUE(choose(s.item));
    EXPECT_EQ(htmlShown(), s.html);
    EXPECT_EQ(classicShown(), s.classic);
    EXPECT_EQ(Pref::chatLogPrototypeVisible, s.html);
  }
  // Closed by its own button, it opens again with one press of the item.
  EXPECT_TRUE(ChatLogPrototypeInstance()->Event_CancelClose(false));
  EXPECT_FALSE(htmlShown());
  EXPECT_TRUE(choose("OptionsChatLog"));
  EXPECT_TRUE(htmlShown());
  // The switch to the classic log shows it in its classic layout at once, as a resize
  // would lay it out: no button bar, the view at the top.
  Pref::chatLogClassicMode = false;
  EXPECT_TRUE(choose("OptionsClassicChatLog"));
  ASSERT_TRUE(classicShown());
  EXPECT_TRUE(Pref::chatLogClassicMode);
  auto classic = LogWindow::IfOpen();
  EXPECT_FALSE(classic->btnClearLog->Visible());
  EXPECT_FALSE(classic->btnEmoticons->Visible());
  EXPECT_EQ(classic->GripBottom(), 0);
  const bool barAfterResize = classic->btnClearLog->Visible();
  classic->Resize(classic->Width() + 20, classic->Height() + 20);
  EXPECT_EQ(classic->btnClearLog->Visible(), barAfterResize) << "a resize changes nothing shown";
  EXPECT_TRUE(choose("OptionsClassicChatLog"));
  // The page's "Classic Chat Log" item does what the menu's does.
  ChatLogPrototypeInstance()->dispatchInternalCmd("switch-to-legacy");
  EXPECT_FALSE(htmlShown());
  EXPECT_TRUE(classicShown());
  EXPECT_FALSE(Pref::useNewChatLog);
}

}  // namespace
}  // namespace kc_app_test
