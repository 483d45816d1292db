// The HTML chat log in the program's menus: the Chat Log item opens and closes the window,
// the switch to the classic log hides it and shows the classic one, and back.
#include <gtest/gtest.h>

#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "app/ClassicChatLogSide.h"
#include "app/HtmlChatLogSide.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/PushButton.h"
#include "ui/ThemedBevelButton.h"
#include "room/chat/ChatHooks.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TestEnv.h"
#include "ui/chatlog/LogWindow.h"
#include "ui/htmllog/ChatLogPrototype.h"

namespace kc_app_test {
namespace {

class HtmlLogMenuTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    // Each test opens a classic window of its own, not one another test left at its size.
    LogWindow::Discard();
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
    LogWindow::Discard();  // a window of its own for each test, at its own first place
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
  // The window put at a place and size, one step at a time as the desktop takes them.
  static void Resize(fw::Window& w, int64_t left, int64_t top, int64_t width, int64_t height) {
    w.SetLeft(left);
    w.SetTop(top);
    w.SetWidth(width);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.Width() == width; }, 10000)) << w.Width();
    w.SetHeight(height);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.Height() == height && w.Width() == width; }, 10000))
        << w.Width() << "x" << w.Height();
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

// Turned off from the menu (the toolbar's Log button runs the same item), the window's
// place is stored as it hides, whatever its moves stored before: it reopens there.
TEST_F(HtmlLogMenuTest, TheChatLogItemStoresTheHtmlWindowsPlaceAsItHidesIt) {
  Pref::useNewChatLog = true;
  ASSERT_TRUE(choose("OptionsChatLog"));
  ASSERT_TRUE(htmlShown());
  auto html = ChatLogPrototypeInstance();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return html->Width() > 0 && html->Height() > 0; }, 10000));
  Pref::chatLogPrototypeXY = Pref::Place(4, 0);
  const Pref::Place left {html->Top(), html->Left(), html->Height(), html->Width()};
  ASSERT_TRUE(choose("OptionsChatLog"));
  ASSERT_FALSE(htmlShown());
  EXPECT_EQ(Pref::chatLogPrototypeXY, left);
}

// The classic log turned on and off again before the loop ran stays off: the focus it was
// given as it showed comes after the hide, and does not bring it, or the main window, back.
// A window shown after it tells when the display's focus events have all come in.
TEST_F(HtmlLogMenuTest, TheClassicLogTurnedOffAsItOpenedStaysOffWhenItsFocusComes) {
  Pref::useNewChatLog = false;
  auto main = MainIfOpen();
  const bool mainShown = main && main->Visible();
  ASSERT_TRUE(choose("OptionsChatLog"));
  ASSERT_TRUE(classicShown());
  ASSERT_TRUE(choose("OptionsChatLog"));
  ASSERT_FALSE(classicShown());
  auto later = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 100);
  // Closed however the test ends: a failure left it over the windows of the tests after it.
  struct CloseAtEnd {
    std::shared_ptr<fw::Window> window;
    ~CloseAtEnd() {
      if (!window->IsClosed()) window->Close();
    }
  } closeLater {later};
  bool laterActive = false;
  later->OnActivate = [&](fw::Window&) { laterActive = true; };
  later->Show();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return laterActive; }, 10000)) << "the other window never got the focus";
  EXPECT_FALSE(classicShown());
  main = MainIfOpen();
  EXPECT_EQ(main && main->Visible(), mainShown);
}

// The style switched to opens where the shown one stood, with its size, both ways.
TEST_F(HtmlLogMenuTest, TheSwitchHandsTheShownWindowsPlaceToTheOtherStyle) {
  Pref::useNewChatLog = true;
  ASSERT_TRUE(choose("OptionsChatLog"));
  ASSERT_TRUE(htmlShown());
  auto html = ChatLogPrototypeInstance();
  ASSERT_NO_FATAL_FAILURE(Resize(*html, 130, 90, 450, 310));
  ASSERT_TRUE(choose("OptionsClassicChatLog"));
  ASSERT_TRUE(classicShown());
  auto classic = LogWindow::IfOpen();
  EXPECT_EQ(Pref::ChatlogXY, (Pref::Place {90, 130, 310, 450}));
  EXPECT_TRUE(kc_test::RunLoopUntil([&] {
    return std::vector<int64_t> {classic->Left(), classic->Top(), classic->Width(), classic->Height()} ==
           std::vector<int64_t> {130, 90, 450, 310};
  }, 10000)) << classic->Left() << " " << classic->Top() << " " << classic->Width() << " " << classic->Height();

  ASSERT_NO_FATAL_FAILURE(Resize(*classic, 60, 70, 420, 280));
  ASSERT_TRUE(choose("OptionsClassicChatLog"));
  ASSERT_TRUE(htmlShown());
  EXPECT_EQ(Pref::chatLogPrototypeXY, (Pref::Place {70, 60, 280, 420}));
  EXPECT_TRUE(kc_test::RunLoopUntil([&] {
    return std::vector<int64_t> {html->Left(), html->Top(), html->Width(), html->Height()} ==
           std::vector<int64_t> {60, 70, 420, 280};
  }, 10000)) << html->Left() << " " << html->Top() << " " << html->Width() << " " << html->Height();
}

// Opened at a size stored from an earlier session, larger or smaller than the one it is made
// at, the log's page fills the window: all of it under a title bar, below the grip's band
// without one.
TEST_F(HtmlLogMenuTest, OpenedAtAStoredSizeThePageFillsTheWindow) {
  Pref::useNewChatLog = true;
  struct Case {
    int64_t width, height;
    bool titleBar;
  } cases[] = {{520, 700, true}, {300, 260, true}, {300, 260, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + (c.titleBar ? "" : ", no title bar"));
    ChatLogPrototypeReset();
    Pref::chatLogNoTitleBar = !c.titleBar;
    Pref::chatLogPrototypeXY = {60, 70, c.height, c.width};
    ASSERT_TRUE(choose("OptionsChatLog"));
    ASSERT_TRUE(htmlShown());
    auto html = ChatLogPrototypeInstance();
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return html->Width() == c.width && html->Height() == c.height; }, 10000))
        << html->Width() << " x " << html->Height();
    const int64_t band = c.titleBar ? 0 : 4;
    auto page = html->viewer();
    EXPECT_TRUE(kc_test::RunLoopUntil([&] {
      return page->Left() == 0 && page->Top() == band && page->Width() == c.width && page->Height() == c.height - band;
    }, 5000)) << page->Left() << "," << page->Top() << " " << page->Width() << " x " << page->Height();
    ASSERT_TRUE(choose("OptionsChatLog"));
  }
}

}  // namespace
}  // namespace kc_app_test
