// The classic chat log as the program installs it, on a real session on a loopback server:
// emoticon shortcodes in what the server says show as their emoji in the tab's view, and
// stay as written when the chat log's emoticon setting is off.
#include <gtest/gtest.h>

#include "app/AppMenuServices.h"
#include "app/ClassicChatLogSide.h"
#include "app/StartupServices.h"
#include "room/chat/ChatHooks.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "tests/support/TestEnv.h"
#include "tests/room/TheRoomFixture.h"
#include "tests/ui/emoticons/EmoticonsTestSupport.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/LogWindow.h"
#include "core/Strings.h"
#include "platform/gui/MenuItem.h"

using namespace kc_test;

namespace {

class ClassicLogEmojiTest : public SessionTest {
protected:
  std::shared_ptr<ShownTabs> shownTabs = std::make_shared<ShownTabs>();
  std::filesystem::path root;
  void SetUp() override {
    SessionTest::SetUp();
    fw::Application::StartForTests();
    // A classic window another test left hidden keeps its place and size: each test here
    // starts with a window of its own, as the tear-down leaves none.
    LogWindow::Discard();
    Globals::MyLineEnd = "\n";
    ChatLog::mLogEverOpened() = false;
    SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>(shownTabs));
    root = FreshFolder("classic-emoji");
    emotest::UseEmoticons(root, {"smile", "grin"});
    ASSERT_TRUE(Emoticons::emoticonReady);
    InstallClassicChatLogSide();
  }
  void TearDown() override {
    LogWindow::Discard();
    ChatLog::mLogEverOpened() = false;
    ChatLogHooks::Current() = ChatLogHooks {};
    LogWindowHooks::Current() = LogWindowHooks {};
    RoomModelHooks::Current().LogWindowTitle = nullptr;
    RoomModelHooks::Current().SetLogWindowTitle = nullptr;
    AppMenuServices::Install(nullptr);
    StartupServices::ResetAll();
    emotest::LeaveEmoticons();
    SessionTest::TearDown();
  }
};

TEST_F(ClassicLogEmojiTest, ShortcodesInTheServersChatShowAsEmojiWhileTheSettingIsOn) {
  const std::string smile = emotest::U(0x1F60A), grin = emotest::U(0x1F601);
  const std::string mixed = ":" + std::string(14, ' ');  // after the three letters of "ann"
  struct Case {
    bool setting;
    int64_t style;
    std::string said, shown;
  } cases[] = {
    {true, 0, ":smile: hi :grin:\tok", "\n" + smile + " hi " + grin + "\tok"},
    {true, 1, ":smile: again", mixed + smile + " again"},
    {true, 0, "a:smile: stays", "\na:smile: stays"},  // only whole words
    {false, 0, "plain :smile:", "\nplain :smile:"},
    {false, 1, ":grin: too", mixed + ":grin: too"},
  };
  ScriptedServer server;
  auto session = std::make_unique<TheRoom>();
  shownTabs->rooms = {session.get()};
  shownTabs->shown = session.get();
  auto w = LogWindow::Instance();
  w->CurrentLogAppend(*session);
  w->Show();
  ASSERT_TRUE(RunLoopUntil([&] { return w->Visible(); }, 10000));
  fw::DoEvents(50);
  connect(*session, server, false);
  letInAs(*session, server, false, 5, "me", {{7, "ann"}});
  auto view = w->ViewOf(*session, false);
  ASSERT_TRUE(view);
  int n = 0;
  for (const auto& c : cases) {
    Pref::chatLogEmoticons = c.setting;
    Pref::logstyle = c.style;
    const std::string mark = "line" + std::to_string(++n);
    server.Send(Message(T("talk"), c.said + '\0', 7, false) + Message(T("talk"), mark + '\0', 0, false));
    ASSERT_TRUE(RunLoopUntil([&] { return view->Text().find(mark) != std::string::npos; }, 10000)) << view->Text();
    EXPECT_NE(view->Text().find("\nann" + c.shown + "\n"), std::string::npos) << c.said << "\n" << view->Text();
  }
  session->Destroy();
}

// The view's "Use the new chat log" is the View menu's switch: the HTML log is to stand where
// the classic window stood, and the classic window goes.
TEST_F(ClassicLogEmojiTest, UseTheNewChatLogHandsTheClassicWindowsPlaceToTheHtmlLog) {
  auto session = std::make_unique<TheRoom>();
  shownTabs->rooms = {session.get()};
  shownTabs->shown = session.get();
  Pref::useNewChatLog = false;
  Pref::chatLogPrototypeXY = {0, 0, 0, 0};
  // No stored place of its own, which the window's first showing would put it back to.
  Pref::ChatlogXY = {0, 0, 0, 0};
  auto w = LogWindow::Instance();
  w->CurrentLogAppend(*session);
  w->Move(120, 90);
  w->Resize(300, 250);
  w->Show();
  ASSERT_TRUE(RunLoopUntil([&] { return w->Visible() && w->Left() == 120 && w->Width() == 300; }, 10000))
      << w->Visible() << w->OnScreen() << " " << w->Left() << "," << w->Top() << " " << w->Width() << "x" << w->Height() << " max "
      << w->MaximumWidth() << "x" << w->MaximumHeight() << " min " << w->MinimumWidth() << "x" << w->MinimumHeight();
  auto view = w->ViewOf(*session, false);
  ASSERT_TRUE(view);
  auto item = fw::MenuItem::Create("item", Strings::usenewchatlog());
  EXPECT_TRUE(view->Event_ContextualMenuAction(*item));
  EXPECT_EQ(Pref::chatLogPrototypeXY, (Pref::Place{w->Top(), 120, 250, 300}));
  EXPECT_TRUE(Pref::useNewChatLog);
  EXPECT_TRUE(Pref::chatLogPrototypeVisible);
  EXPECT_FALSE(w->Visible());
  session->Destroy();
}

}  // namespace
