/*
 * Drives the connections between the main window and the room, session and preference code, and
 * checks the effect at the other end: a hook is called and the window inspected, or the window is
 * changed and the hook or preference asked. The fixture supplies an opened window in w, and tests
 * of the opening itself make a second window after setting their services. Network tests talk to a
 * scripted server on loopback and wait in the run loop, since connections and bytes arrive through
 * events. Recorders given to hooks refer to locals of the test, so several are taken down again as
 * soon as the observed call is over.
 */
#include "tests/mainwindow/MainWindowFixture.h"

#include "core/Strings.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "core/Pref.h"
#include "tests/room/DispatchTestKit.h"
#include "tests/support/ScriptedServer.h"

namespace kc_test {
namespace {

TEST_F(MainWindowTest, TheRoomModelsWindowHooksReachTheWindow) {
  auto& h = RoomModelHooks::Current();
  h.SetPopulation("Users: 3/42");
  EXPECT_EQ(w->population()->Text(), "Users: 3/42");
  // AddTab returns the current room, so from here the second tab is the shown one, with caption
  // index 1. That makes the later selection of the first room a real change.
  auto second = AddTab();
  h.SetTabCaption(*second, "Moonbase");
  EXPECT_EQ(w->CustomTabPanelTabs1()->caption(1), "Moonbase");
  w->blegging = true;
  EXPECT_TRUE(h.Blegging());
  auto bar = w->MainToolbar1();
  // The button is appended last so that buttons.back() is certain to be it. One hook then disables
  // it and another, which finds it by its caption, enables it again.
  bar->AppendItem(Strings::authoringmode(), "authoring");
  SessionHooks::Get<SessionHooks::Tabs>().SetAuthoringButtonEnabled(false);
  EXPECT_FALSE(bar->buttons.back()->enabled);
  h.ToolbarButtonEnabled(Strings::authoringmode(), true);
  EXPECT_TRUE(bar->buttons.back()->enabled);
  SessionHooks::Get<SessionHooks::Tabs>().SelectRoom(*w->roomarray[0]);
  EXPECT_EQ(w->currentroom, w->roomarray[0]);
}

// Each server information message names the tab anew, the second as well as the first.
TEST_F(MainWindowTest, EveryServerInformationRenamesItsTab) {
  auto second = AddTab();
  second->alreadyAutoOp = true;  // no operator log-in to try here
  for (const char* name : {"Moonbase", "Sunbase"}) {
    // The name travels in the body after a 32-bit zero. Two different names are sent, because a
    // rename that worked just once would still pass with one.
    const auto m = dispatch_test::Message("sinf", 0, dispatch_test::Body(false).i32(0).pstr(name).bytes(), false);
    // The first four bytes of a message are its type, passed on beside the whole message.
    second->DispatchPacket(m.Int32Value(0), m);
    EXPECT_EQ(w->CustomTabPanelTabs1()->caption(1), name);
  }
}

// The server granting an operator password just asked for: the question whether to keep
// it is the program's standard alert, with the caution icon every question of it carries.
TEST_F(MainWindowTest, TheOperatorPasswordQuestionIsTheStandardCautionAlert) {
  TheRoom& room = *w->roomarray[0];
  ASSERT_EQ(w->currentroom, w->roomarray[0]);
  // The question depends on this starting state: automatic operator log-in is on, the server is
  // not in the saved list yet, and a password is held and marked as sent.
  Pref::autoop = true;
  Pref::autooplist.clear();
  Pref::autooplistPass.clear();
  room.servername = "Moonbase";
  room.password = "enciphered";
  room.pwSent = true;
  std::vector<fw::MessageDialog> asked;
  // Answers in place of a user by returning the action button, which is "yes" here. The dialog is
  // copied because it is examined after the call that owns it has returned.
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) -> fw::MessageDialogButton* {
    asked.push_back(d);
    return &d.ActionButton;
  };
  // 0x2001 has its lowest bit set, which is the operator bit.
  const auto m = dispatch_test::Message("uSta", 0, dispatch_test::Body(false).i16(0x2001).bytes(), false);
  room.DispatchPacket(m.Int32Value(0), m);
  // Removed before the first assertion that can leave the test, as the hook refers to the local
  // list.
  fw::MessageDialog::TestHook = nullptr;
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].Message, Strings::wouldyoulikesavepass());
  EXPECT_EQ(asked[0].IconKind, fw::MessageDialog::Caution);
  EXPECT_EQ(asked[0].ActionButton.Caption, Strings::yes());
  EXPECT_EQ(asked[0].CancelButton.Caption, Strings::no());
  EXPECT_FALSE(asked[0].AlternateActionButton.Visible);
  // The "yes" given by the hook has put the server's name into the saved list.
  EXPECT_EQ(Pref::autooplist, std::vector<std::string> {"Moonbase"});
  Pref::autoop = false;
  Pref::autooplist.clear();
  Pref::autooplistPass.clear();
}

TEST_F(MainWindowTest, AfterTheCloseTheHooksAnswerWithoutMakingAWindow) {
  // The test still holds w, so the window object exists after this; the hooks must nevertheless
  // report that there is none.
  ASSERT_TRUE(w->Close());
  EXPECT_FALSE(Globals::MainWindow());
  EXPECT_FALSE(Globals::MainDebugEnabled());
  EXPECT_TRUE(SessionHooks::Get<SessionHooks::Tabs>().Rooms().empty());
  RoomModelHooks::Current().UpdateTitle();  // nothing to do, nothing made
  // Asked last, so that a window created by one of the calls above would be noticed here.
  EXPECT_FALSE(MainIfOpen());
}

TEST_F(MainWindowTest, TheOpeningsThemingFailsQuietlyStepByStep) {
  auto& services = MainWindowServices::Current();
  int tooltips = 0, scrollbars = 0;
  // The first styling step throws, and the counters of the two after it show how far the failure
  // reaches.
  services.InjectMenubarCSS = [](class Main&) { throw fw::RuntimeException("no desktop"); };
  services.InjectTooltipCSS = [&](class Main&) { ++tooltips; };
  services.ApplyScrollbarCSS = [&](class Main&) { ++scrollbars; };
  services.ThemeColor = [](const std::string&) -> std::optional<fw::Color> { throw fw::RuntimeException("no theme"); };
  // The fixture's window opened before these services were set, so another one is needed to go
  // through the opening with them.
  auto fresh = std::make_shared<class Main>();
  ShowAndSettle(*fresh);
  EXPECT_TRUE(fresh->MainToolbar1()->HasBackgroundColor);  // the toolbar took the theme
  EXPECT_EQ(tooltips, 0);  // the styling is one unit: the rest is skipped
  EXPECT_EQ(scrollbars, 0);
  EXPECT_FALSE(fresh->BackColor());  // the step after the failures still ran
  fresh->forgetting = true;
  fresh->Close();
}

TEST_F(MainWindowTest, TheHtmlChatLogOpensOnlyWhenShownAndChosen) {
  struct Case {
    bool visible, chosen, opened;
  };
  // The log opens when both preferences are on. Each of the other two cases switches one off, so
  // neither is enough alone.
  for (const Case c : {Case {true, true, true}, Case {true, false, false}, Case {false, true, false}}) {
    int opened = 0;
    MainWindowServices::Current().ChatLogShowAndReplay = [&](TheRoom* shown) {
      ++opened;
      EXPECT_TRUE(shown);
    };
    // Set before the new window is made, because the opening is where the choice takes effect.
    Pref::chatLogPrototypeVisible = c.visible;
    Pref::useNewChatLog = c.chosen;
    auto fresh = std::make_shared<class Main>();
    ShowAndSettle(*fresh);
    EXPECT_EQ(opened, c.opened ? 1 : 0);
    fresh->forgetting = true;
    fresh->Close();
  }
}

TEST_F(MainWindowTest, IdleReachesTheScriptsOfEveryTab) {
  AddTab();
  std::vector<std::pair<const TheRoomModel*, std::string>> raised;
  // Stores the room's address with the event, so the check can tell one event per tab from two
  // events for the same tab.
  RoomModelHooks::Current().triggerEvents = [&](TheRoomModel& room, const std::string& event) {
    raised.push_back({&room, event});
  };
  w->TriggerIdleEvents();
  RoomModelHooks::Current().triggerEvents = nullptr;
  // Two tabs are open, the fixture's and the added one, and each gets one event. The size is
  // asserted first because the entries are indexed below.
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].first, w->roomarray[0].get());
  EXPECT_EQ(raised[1].second, "IDLE");
}

// A tab connected to a scripted server on loopback and taken as logged on.
class ConnectedTabTest : public MainWindowTest {
protected:
  void SetUp() override {
    // Must come first: it opens the window and sets w, from which the room is taken.
    MainWindowTest::SetUp();
    room = w->currentroom;
    room->SetAddress("127.0.0.1");
    room->SetPort(server.Port());
    room->Connect();
    // A failure here keeps the test body from running on an unconnected tab.
    ASSERT_TRUE(RunLoopUntil([&] { return room->IsConnected(); }, 10000));
    // Set by hand, with no log-on exchanged. The server has thus received nothing yet, which the
    // tests' byte counts rely on.
    room->fullyloggedin = true;
  }
  // As a member it exists before SetUp runs, so its port is known when the room is given it.
  ScriptedServer server;
  std::shared_ptr<TheRoom> room;
};

// The shown tab's connection takes the Operator menu out whatever the Operator item's mark
// says: a new connection has no operator rights yet.
TEST_F(MainWindowTest, TheShownTabsConnectionClosesTheOperatorMenu) {
  ScriptedServer server;
  // Both passes must end alike. If the removal hung on the item's mark, the unmarked pass would
  // leave the menu in.
  for (const bool marked : {false, true}) {
    SCOPED_TRACE(marked);
    auto room = w->currentroom;
    // The second pass finds the tab still connected from the first, and a new connection is what
    // is being tested.
    room->disconnect();
    MainMenuBar::InsertOperatorMenu(*w->MenuBar());  // the designed bar may hold it already
    ASSERT_TRUE(w->MenuBar()->Child("oper"));
    MenuState::SetChecked("OptionsOperator", marked);
    room->SetAddress("127.0.0.1");
    room->SetPort(server.Port());
    room->Connect();
    ASSERT_TRUE(RunLoopUntil([&] { return room->IsConnected(); }, 10000));
    // Waited for separately, as the menu may go a little after the socket reports being connected.
    EXPECT_TRUE(RunLoopUntil([&] { return !w->MenuBar()->Child("oper"); }, 10000))
        << "the connection left the Operator menu in the bar";
    EXPECT_FALSE(w->OptionsOperator()->Checked());
  }
  // Done while the local server still exists; it is destroyed when the body ends, before TearDown.
  w->currentroom->disconnect();
}

TEST_F(ConnectedTabTest, TheListsOfALoggedOnTabAreAskedForWhileTheListWindowIsOpen) {
  w->swapUSERROOMSLIST();  // no list window open: nothing goes out
  fw::DoEvents(50);
  EXPECT_EQ(server.ReceivedSize(), 0u);
  // The tag on this menu item is what marks the list window as open, so no real window is needed.
  w->OptionsFindUsers()->SetTag(true);
  w->swapUSERROOMSLIST();
  // A message header takes 12 bytes: type, length and id, four each. Two requests therefore bring
  // at least 24.
  ASSERT_TRUE(server.WaitForBytes(24, 10000));
  const std::string sent = server.Received();
  const auto rooms = sent.find("rLst"), users = sent.find("uLst");
  ASSERT_NE(rooms, std::string::npos);
  ASSERT_NE(users, std::string::npos);
  // The room list has to be asked for before the user list.
  EXPECT_LT(rooms, users);
  room->fullyloggedin = false;  // still logging on: nothing more
  // The size is noted rather than assumed, so the check holds whatever the requests above amounted
  // to.
  const size_t before = server.ReceivedSize();
  w->swapUSERROOMSLIST();
  fw::DoEvents(50);
  EXPECT_EQ(server.ReceivedSize(), before);
}

TEST_F(ConnectedTabTest, AFinishedStrokeGoesToTheShownTabsServer) {
  w->DrawNthLine(false, true, fw::Color::RGB(255, 0, 0), 3, {10, 20, 30, 40});
  // Waits for the message type to arrive; the colour, width and points of the stroke are not
  // compared.
  EXPECT_TRUE(server.WaitForText("draw", 0, 10000));
}

}  // namespace
}  // namespace kc_test

namespace kc_test {
namespace {
// Checks go in through the preferences and out through the menu item, then the other way round. A
// separate copy kept on either side would fail one of the two directions.
TEST_F(MainWindowTest, ThePreferencesMenuChecksAreTheMenuBarsOwn) {
  Pref::SetMenuChecked("ViewShowDoors", true);
  EXPECT_TRUE(w->ViewShowDoors()->Checked());
  w->ViewShowDoors()->SetChecked(false);
  EXPECT_FALSE(Pref::MenuChecked("ViewShowDoors"));
  // The number at the end picks the member of the family: "Soundvolume7" is the item with index 7,
  // and its neighbour 6 must stay unchecked.
  Pref::SetMenuChecked("Soundvolume7", true);
  EXPECT_TRUE(w->Soundvolume(7)->Checked());
  EXPECT_FALSE(w->Soundvolume(6)->Checked());
  // An unknown name gives an empty answer instead of an error.
  EXPECT_FALSE(Pref::GetMenuCheck("NoSuchItem"));
  // The environment colour reaches the toolbar; the toolbar's ids reach the preferences.
  Pref::SetEnvoColor(fw::Color::RGB(1, 2, 3));
  // Three different components are used so that a mix-up of red, green and blue would show.
  EXPECT_TRUE(w->MainToolbar1()->hasCustomColor);
  EXPECT_EQ(w->MainToolbar1()->customColor, fw::Color::RGB(1, 2, 3));
  // Emptied first, so that the list compared below holds just the button added here. What comes
  // back is its id, "back", not its caption.
  w->MainToolbar1()->RemoveAllItems();
  w->MainToolbar1()->AppendItem("Go Back", "back");
  EXPECT_EQ(Pref::MainToolbarIds(), Pref::TextList {"back"});
}
}  // namespace
}  // namespace kc_test
