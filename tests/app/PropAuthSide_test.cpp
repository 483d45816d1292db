// The prop approval prompt with the program's dialogs: two rooms on scripted servers, the
// request reaching the first, and the answer going to that room's server only while the
// other tab is shown; a new request closes the last prompt.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <unistd.h>

#include <cstdlib>

#include "app/AppDialogs.h"
#include "platform/gui/Application.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Screen.h"
#include "room/dispatch/RoomDescription.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "tests/wire/WireMessages.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/avatar/PropAuthWindow.h"

namespace kc_test {
namespace {

// Both tabs log on under this one user id, so the id cannot tell the rooms apart; only which
// server received a line can.
constexpr int32_t kOwnId = 5;

class PropAuthRooms : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // With the program's own dialogs installed, a propauth message from a server opens a real
    // PropAuthWindow that the tests can find and press.
    SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>(std::make_shared<AppDialogs>()));
    // Keeps the text of each message box in boxes, so a test can count them. The hook captures
    // this fixture, so TearDown has to clear it before the fixture goes.
    fw::MessageBoxTestHook = [this](const std::string& text) {
      boxes.push_back(text);
      return true;
    };
  }
  void TearDown() override {
    // A test that stopped early may leave its prompt open; it is closed while the hook and the
    // dialogs are still installed.
    if (auto p = fw::FirstOpenWindow<PropAuthWindow>()) p->Close();
    fw::MessageBoxTestHook = nullptr;
    SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>());
    MainWindowTest::TearDown();
  }
  // Dials whichever tab is shown, so room must be that tab's room: the first server is logged on
  // before AddTab brings up the second. Returns once the room counts as fully logged in.
  void LogOn(ScriptedServer& server, std::shared_ptr<TheRoom> room) {
    DialShownTab(server, false);
    RoomDescription lobby;
    lobby.id = 1;
    lobby.name = "Lobby";
    server.Send(kc_app_test::Welcome(kOwnId, kc_app_test::RoomMessage(lobby) +
                                                 Message(T("nprs"), kc_app_test::Occupant(kOwnId, 0, 0, "Me"), kOwnId, false)));
    ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin; }, 20000));
  }
  // Splits everything the server has received so far and keeps the text of the xtlk messages in
  // order of arrival. Each call starts from the beginning, so back() is the newest line at that
  // moment.
  static std::vector<std::string> Talk(const ScriptedServer& server) {
    std::vector<std::string> out;
    for (const auto& m : SplitMessages(server.Received(), false))
      if (m.type == "xtlk") out.push_back(ChatText(m, false));
    return out;
  }
  std::vector<std::string> boxes;
};

TEST_F(PropAuthRooms, TheAnswerGoesToTheRoomThatAsked) {
  ScriptedServer first, second;
  auto a = w->currentroom;
  LogOn(first, a);
  auto b = AddTab();
  LogOn(second, b);
  // The main window in the screen's corner, so that over it is not the screen's middle.
  w->Move(0, 0);
  ASSERT_TRUE(RunLoopUntil([&] { return w->Left() == 0 && w->Top() == 0; }, 10000));
  const fw::Screen screen = fw::ScreenAt(0);
  // With its left edge at 0 the main window's centre is Width() / 2. If that were also the
  // screen's middle, the position check below would pass for a prompt centred on the screen.
  ASSERT_NE(screen.AvailableLeft + screen.AvailableWidth / 2, w->Width() / 2);
  first.Send(Message(T("json"), R"({"name":"propauth","body":{"ids":[101,202,303]}})", 0, false));
  ASSERT_TRUE(RunLoopUntil([] { return fw::FirstOpenWindow<PropAuthWindow>() != nullptr; }, 10000));
  auto prompt = fw::FirstOpenWindow<PropAuthWindow>();
  EXPECT_EQ(prompt->Title(), "Props waiting for your approval");
  // The halves are whole-number divisions, so odd sizes can shift a centre by a pixel; 2 allows
  // for that.
  EXPECT_NEAR(double(prompt->Left() + prompt->Width() / 2), double(w->Left() + w->Width() / 2), 2) << "not over the main window";
  EXPECT_NEAR(double(prompt->Top() + prompt->Height() / 2), double(w->Top() + w->Height() / 2), 2);
  EXPECT_EQ(prompt->btnYes()->Caption(), "Allow ticked");
  // Takes a picture of the whole screen only when the variable names a folder; the checks do not
  // depend on it.
  if (const char* folder = std::getenv("KC_PROPAUTH_SHOT")) {
    fw::DoEvents(500);
    std::system(("import -window root " + std::string(folder) + "/propauth.png").c_str());
  }
  // The request came to a while b is shown, so an answer sent through the shown tab would land on
  // the second server and fail below.
  ASSERT_EQ(w->currentroom, b) << "the second tab is shown";
  // Nothing ticked: the message, no line, the prompt stays.
  for (auto& box : prompt->picks()) box->SetValue(false);
  prompt->answer("yes");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(prompt->IsClosed());
  // Picks follow the order of the ids: 0 and 2 stand for 101 and 303, and 202 stays unticked,
  // which gives "yes #101 #303".
  prompt->picks()[0]->SetValue(true);
  prompt->picks()[2]->SetValue(true);
  prompt->chkSession()->SetValue(true);
  prompt->btnYes()->Push();
  // The session line comes after the yes line, so once it is last, both have arrived.
  ASSERT_TRUE(RunLoopUntil([&] {
    const auto t = Talk(first);
    return !t.empty() && t.back() == "`propauth session 30";
  }, 20000)) << "both lines reach the asking server";
  EXPECT_TRUE(prompt->IsClosed());
  const auto lines = Talk(first);
  // Stops the test before size() - 2 could wrap below zero on a shorter list.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "`propauth yes #101 #303");
  EXPECT_EQ(lines.back(), "`propauth session 30");
  // The shown tab's server got nothing: a line sent after the answer arrives after it.
  b->sendXtlk("after", b->currentUserId);
  ASSERT_TRUE(RunLoopUntil([&] {
    const auto t = Talk(second);
    return !t.empty() && t.back() == "after";
  }, 20000));
  for (const auto& line : Talk(second)) EXPECT_EQ(line.find("propauth"), std::string::npos) << line;
  // A second request closes the first prompt.
  first.Send(Message(T("json"), R"({"name":"propauth","body":{"ids":[404],"open":1}})", 0, false));
  // The first prompt is already closed, so any open one belongs to this request.
  ASSERT_TRUE(RunLoopUntil([] { return fw::FirstOpenWindow<PropAuthWindow>() != nullptr; }, 10000));
  auto one = fw::FirstOpenWindow<PropAuthWindow>();
  EXPECT_FALSE(one->chkSession()->Visible()) << "an open request offers no stop-asking";
  // Return presses Allow.
  EXPECT_TRUE(one->Event_KeyDown("\r"));
  ASSERT_TRUE(RunLoopUntil([&] {
    const auto t = Talk(first);
    return !t.empty() && t.back() == "`propauth yes #404";
  }, 20000));
  first.Send(Message(T("json"), R"({"name":"propauth","body":{"ids":[404],"open":1}})", 0, false));
  // The pointer one still holds the previous prompt, so a different pointer means a new window.
  ASSERT_TRUE(RunLoopUntil([&] {
    auto p = fw::FirstOpenWindow<PropAuthWindow>();
    return p && p != one;
  }, 10000));
  one = fw::FirstOpenWindow<PropAuthWindow>();
  first.Send(Message(T("json"), R"({"name":"propauth","body":{"ids":[505]}})", 0, false));
  // Nobody has answered this prompt, so only the arrival of the next request can have closed it.
  ASSERT_TRUE(RunLoopUntil([&] { return one->IsClosed(); }, 10000));
  ASSERT_TRUE(RunLoopUntil([&] {
    auto p = fw::FirstOpenWindow<PropAuthWindow>();
    return p && p != one;
  }, 10000));
}

// The shown prompt as the keyboard finds it: the ticks in the small system font, Tab on the
// minutes popup, and Return there still answering with every ticked prop.
TEST_F(PropAuthRooms, TheKeyboardReachesTheMinutesAndReturnAllowsTheTicked) {
  XObserver x;
  XPointer keys;
  ASSERT_TRUE(x.Ok() && keys.Ok()) << "no X display with XTest";
  ScriptedServer server;
  auto room = w->currentroom;
  LogOn(server, room);
  server.Send(Message(T("json"), R"({"name":"propauth","body":{"ids":[101,202,303]}})", 0, false));
  std::optional<XObserver::WindowId> id;
  // The process id keeps a window of the same title in another program from matching.
  ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "Props waiting for your approval")).has_value(); }, 20000));
  auto prompt = fw::FirstOpenWindow<PropAuthWindow>();
  ASSERT_TRUE(prompt);
  // This is a copy: adding chkSession lengthens only this list, which hides the fixture's boxes
  // here.
  auto boxes = prompt->picks();
  boxes.push_back(prompt->chkSession());
  for (const auto& box : boxes) {
    EXPECT_EQ(box->CaptionFont(), "SmallSystem") << box->Name();
    EXPECT_EQ(box->CaptionSize(), 11) << box->Name();
  }
  // Typed keys go to the window with the keyboard focus, so the prompt must hold it before Tab.
  ASSERT_TRUE(x.FocusSteadily(*id));
  keys.TypeKey(XK_Tab);
  EXPECT_TRUE(RunLoopUntil([&] { return prompt->popMins()->HasFocus(); }, 5000)) << "Tab passes the minutes by";
  keys.TypeKey(XK_Return);
  // No tick was changed, so all three ids are sent; the session box was left alone and the yes
  // line is the last one.
  ASSERT_TRUE(RunLoopUntil([&] {
    const auto t = Talk(server);
    return !t.empty() && t.back() == "`propauth yes #101 #202 #303";
  }, 20000)) << "Return on the minutes popup answers Allow";
  EXPECT_TRUE(prompt->IsClosed());
}

}  // namespace
}  // namespace kc_test
