// The real chain: a session on a scripted loopback server, the chat hooks the program
// installs, and the classic chat log window on the test display. What the server says
// ends up, styled, in the tab's view; closing the tab takes its view away.
#include "ui/chatlog/ClassicLogInstall.h"

#include "platform/base/String.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextField.h"
#include "room/chat/ChatHooks.h"
#include "tests/room/TheRoomFixture.h"
#include "tests/ui/chatlog/ChatLogTestSupport.h"

using namespace kc_test;

namespace {

class ClassicLogChainTest : public SessionTest {
protected:
  std::shared_ptr<ShownTabs> shownTabs = std::make_shared<ShownTabs>();
  void SetUp() override {
    SessionTest::SetUp();
    fw::Application::StartForTests();
    Globals::MyLineEnd = "\n";
    ChatLog::mLogEverOpened() = false;
    SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>(shownTabs));
    // As the program does: over the hooks installed before.
    InstallClassicChatLog();
  }
  void TearDown() override {
    LogWindow::Discard();
    ChatLog::mLogEverOpened() = false;
    RoomModelHooks::Current().LogWindowTitle = nullptr;
    RoomModelHooks::Current().SetLogWindowTitle = nullptr;
    SessionTest::TearDown();
  }
};

TEST_F(ClassicLogChainTest, TheServersChatReachesTheShownTabsViewAndGoesWithTheTab) {
  ScriptedServer server;
  auto session = std::make_unique<TheRoom>();
  shownTabs->rooms = {session.get()};
  shownTabs->shown = session.get();
  auto w = LogWindow::Instance();
  w->CurrentLogAppend(*session);
  ShowAndSettle(*w);
  connect(*session, server, false);
  letInAs(*session, server, false, 5, "me", {{7, "ann"}});
  server.Send(Message(T("talk"), std::string("hello, see http://g.example/p.") + '\0', 7, false) +
              Message(T("talk"), std::string("Server notice") + '\0', 0, false));
  auto view = w->ViewOf(*session, false);
  ASSERT_TRUE(view);
  ASSERT_TRUE(RunLoopUntil([&] { return view->Text().find("Server notice") != std::string::npos; }, 10000))
      << view->Text();
  EXPECT_TRUE(view->Visible());
  EXPECT_EQ(w->ActiveChatLog(), view);
  const std::string text = view->Text();
  const size_t at = text.find("\nann\nhello, see http://g.example/p.");
  ASSERT_NE(at, std::string::npos) << text;
  // The name bold in the darker shade of ann's colour, the address a link.
  const int64_t nameAt = fw::String::Len(text.substr(0, at)) + 1;
  EXPECT_TRUE(*view->CharStyle(nameAt).bold);
  ASSERT_EQ(view->URLstart.size(), 1u);
  view->SetSelection(view->URLstart[0], view->URLlen[0]);
  EXPECT_EQ(view->SelectedText(), "http://g.example/p.");
  EXPECT_TRUE(*view->CharStyle(view->URLstart[0]).underline);
  // The find bar over the same text.
  w->ShowFind();
  w->findField->SetText("g.example");
  EXPECT_EQ(w->findCount->Text(), "1/1");
  EXPECT_EQ(view->SelectedText(), "g.example");
  w->HideFind();
  // The tab closes: its view goes.
  session->Destroy();
  EXPECT_EQ(w->ViewCount(), 0u);
  EXPECT_FALSE(w->ViewOf(*session, false));
}

TEST_F(ClassicLogChainTest, LinesOfABackgroundTabWaitInItsOwnViewAndAGroupIsThatTabs) {
  TheRoom front, back;
  shownTabs->rooms = {&front, &back};
  shownTabs->shown = &front;
  back.whisperIds = {3, 4};
  back.whisperNames = {"ann", "bob"};
  auto w = LogWindow::Instance();
  w->CurrentLogAppend(front);
  w->CurrentLogSet(&front);
  ShowAndSettle(*w);
  // Through the hooks the room calls, as its chat handler does.
  ChatHooks::Get().ClassicLogchat(back, "ann", fw::Color::RGB(0xFF, 0, 0), "\nsecret", true);
  auto backView = w->ViewOf(back, false);
  ASSERT_TRUE(backView);
  EXPECT_FALSE(backView->Visible());
  EXPECT_EQ(backView->Text(), "\nann  [Group ann, bob] \nsecret");
  EXPECT_EQ(w->ViewOf(front, false)->Text(), "");
  w->CurrentLogSet(&back);
  shownTabs->shown = &back;
  EXPECT_TRUE(backView->Visible());
  EXPECT_FALSE(w->ViewOf(front, false)->Visible());
  EXPECT_EQ(w->ActiveChatLog(), backView);
  // Clear Log empties the shown tab's view only.
  ChatHooks::Get().ClassicLogmsg(front, "front line", fw::Color(), false);
  w->btnClearLog_Action();
  EXPECT_EQ(backView->Text(), "");
  EXPECT_EQ(w->ViewOf(front, false)->Text(), "\nfront line");
  // The close box hides and unticks the Log item.
  std::vector<std::string> unticked;
  Pref::SetMenuCheck = [&](const std::string& item, bool on) {
    if (!on) unticked.push_back(item);
  };
  EXPECT_FALSE(w->Close());
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(unticked, std::vector<std::string>{"OptionsChatLog"});
  Pref::SetMenuCheck = nullptr;
  front.Destroy();
  back.Destroy();
}

}  // namespace
