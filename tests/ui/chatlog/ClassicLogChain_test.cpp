// The real chain: a session on a scripted loopback server, the chat hooks the program
// installs, and the classic chat log window on the test display. What the server says
// ends up, styled, in the tab's view; closing the tab takes its view away.
#include "ui/chatlog/ClassicLogInstall.h"

#include "platform/base/String.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextField.h"
#include "platform/draw/Picture.h"
#include "graphics/MyGraphics.h"
#include "room/EmoticonTextHooks.h"
#include "room/chat/ChatHooks.h"
#include "room/paint/Bubbles.h"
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
  // A group whisper, through the room's chat handler as the server's whisper reaches it,
  // shows its group form in violet, the marker taken out of the text.
  ASSERT_TRUE(session->getUser(7));
  session->CHAT(session->getUser(7), "[Group PM] lunch?", true, false);
  const std::string withGroup = view->Text();
  const size_t group = withGroup.find("\nann  [Group PM] \nlunch?");
  ASSERT_NE(group, std::string::npos) << withGroup;
  EXPECT_EQ(Hex(*view->CharStyle(fw::String::Len(withGroup.substr(0, group)) + 6).color), "7B68EE");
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

// A flood that comes in one read: the room measures only the bubbles it keeps and the view
// takes the lines in one go, yet both end as they do when the same lines come one by one
// outside any read: the same text (trimmed on the way), links and bubbles.
TEST_F(ClassicLogChainTest, AFloodInOneReadEndsAsTheSameLinesOneByOne) {
  const bool stamps = Pref::timestamp;
  Pref::timestamp = false;
  TheRoom single, flooded;
  shownTabs->rooms = {&single, &flooded};
  shownTabs->shown = &flooded;
  auto w = LogWindow::Instance();
  std::string read;
  for (TheRoom* r : {&single, &flooded}) {
    r->SetBackground(fw::Picture::New(640, 480, 32));
    r->AppendRoomuser("ann", 7, 200, 200, 3, 5, fw::MemoryBlock(), false);
    w->CurrentLogAppend(*r);
  }
  w->CurrentLogSet(&flooded);
  ShowAndSettle(*w);
  flooded.ryit = true;
  flooded.servertype = false;
  int64_t measured = 0;
  auto& emoticons = EmoticonTextHooks::Current();
  const auto before = emoticons.MeasureChatWithEmoticons;
  emoticons.MeasureChatWithEmoticons = [&](MyGraphics& g, const std::string& text, float wrap, float box) {
    ++measured;
    return g.StringSize(text, wrap, box);
  };
  // Each line to the one room as it comes, to the other in one read.
  auto feed = [&](int from, int to) {
    std::string read;
    for (int i = from; i < to; ++i) {
      const bool notice = i % 250 == 0;
      const std::string text = notice ? "notice " + std::to_string(i)
                                      : "line " + std::to_string(i) + " see http://g.example/" + std::to_string(i) + " ok";
      single.CHAT(notice ? nullptr : single.getUser(7), text, false, false);
      read += Message(T("talk"), text + '\0', notice ? 0 : 7, false);
    }
    flooded.ReceiveBytes(read);
  };
  // A read of a few lines: the same bubbles, placed and shown alike.
  feed(0, 20);
  ASSERT_EQ(flooded.bubble.size(), 20u);
  for (size_t i = 0; i < 20; ++i) {
    const auto &f = *flooded.bubble[i], &o = *single.bubble[i];
    EXPECT_EQ(std::tie(f.chatstr, f.x, f.y, f.width, f.height, f.left), std::tie(o.chatstr, o.x, o.y, o.width, o.height, o.left))
        << i;
    EXPECT_EQ(bool(f.image), bool(o.image)) << i;
  }
  // 3,000 lines of about 70 characters: the trim cuts the view several times over.
  measured = 0;
  feed(20, 3000);
  emoticons.MeasureChatWithEmoticons = before;
  // The room fed line by line measures each of its 2,980 bubbles, the flooded one at most
  // the bubbles it keeps.
  EXPECT_LE(measured, 2980 + int64_t(TheRoom::kMaxBubbles)) << "bubbles that were never kept were measured";

  auto a = w->ViewOf(single, false), b = w->ViewOf(flooded, false);
  ASSERT_TRUE(a && b);
  EXPECT_LT(a->chatloglen, ChatLog::kTrimAbove + 200);
  EXPECT_EQ(b->Text(), a->Text());
  EXPECT_EQ(b->chatloglen, a->chatloglen);
  EXPECT_EQ(b->URLstart, a->URLstart);
  EXPECT_EQ(b->URLlen, a->URLlen);
  ASSERT_FALSE(b->URLstart.empty());
  b->SetSelection(b->URLstart.back(), b->URLlen.back());
  EXPECT_EQ(b->SelectedText(), "http://g.example/2999");
  // Each character styled alike: the link's and the name's and text's around it.
  for (int64_t p = b->URLstart.back() - 12; p < b->URLstart.back() + b->URLlen.back() + 3; ++p) {
    const auto x = b->CharStyle(p), y = a->CharStyle(p);
    ASSERT_TRUE(x.color && y.color) << p;
    EXPECT_TRUE(ChatLog::SameRGB(*x.color, *y.color)) << p;
    EXPECT_EQ(x.underline, y.underline) << p;
    EXPECT_EQ(x.bold, y.bold) << p;
  }
  EXPECT_TRUE(*b->CharStyle(b->URLstart.back()).underline);
  // The newest bubbles are kept either way (where the older ones stood, shown or not,
  // may place them otherwise).
  ASSERT_EQ(flooded.bubble.size(), single.bubble.size());
  for (size_t i = 0; i < single.bubble.size(); ++i) EXPECT_EQ(flooded.bubble[i]->chatstr, single.bubble[i]->chatstr) << i;
  single.Destroy();
  flooded.Destroy();
  Pref::timestamp = stamps;
}

}  // namespace
