/*
 * Drives a main window through its title, size, toolbar, tab switching, reconnect settings,
 * operator menu, scroll bars and drop targets. A test usually sets fields of the current room or
 * preferences, calls the window method that reads them and checks the controls afterwards. Size,
 * focus and drop targets may settle only as events are handled, so those tests run the event loop
 * before they look. Where a table is walked, its rows share one window, and in some tests a row
 * starts from what the previous one left.
 */
#include "tests/mainwindow/MainWindowFixture.h"

#include "core/Strings.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Slider.h"

namespace kc_test {
namespace {

// The zoom is added only in compact mode, as a percentage: 1.5 gives (150%). The user counts also
// need a finished logon and no error, and they are absent while the server name is empty, when the
// program's own name replaces both names. Tab, newline and 0x7F are dropped, but the two bytes of
// the accented letter stay.
TEST_F(MainWindowTest, TheTitleNamesServerRoomZoomAndCounts) {
  struct Case {
    const char* what;
    const char* server;
    const char* room;
    float zoom;
    bool compact, loggedIn, error;
    size_t users;
    int64_t serverUsers;
    const char* title;
  };
  const Case cases[] = {
      {"classic bar", "Moonbase", "Lobby", 1.0f, false, true, false, 3, 42, "Moonbase - Lobby"},
      {"compact, logged on", "Moonbase", "Lobby", 1.5f, true, true, false, 3, 42,
       "Moonbase - Lobby (150%)      \xF0\x9F\x91\xA5 3/42"},
      {"compact, still logging on", "Moonbase", "Lobby", 0.5f, true, false, false, 3, 42, "Moonbase - Lobby (50%)"},
      {"compact, in error", "Moonbase", "Lobby", 2.0f, true, true, true, 3, 42, "Moonbase - Lobby (200%)"},
      {"no server name yet", "", "Lobby", 0.75f, true, true, false, 3, 42, "KeldarChat v5 (75%)"},
      {"control characters dropped", "Moon\tbase\x7F", "Lo\nbby \xC3\xA9", 1.0f, false, true, false, 0, 0,
       "Moonbase - Lobby \xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TheRoom& r = *w->currentroom;
    r.servername = c.server;
    r.ROOMINFOname = c.room;
    r.zoom = c.zoom;
    Pref::chatBarCompact = c.compact;
    r.fullyloggedin = c.loggedIn;
    r.error = c.error;
    r.user.clear();
    // Only the number of entries matters here: three empty users and a server count of 42 give
    // 3/42.
    for (size_t i = 0; i < c.users; ++i) r.user.push_back(std::make_shared<UserInfo>());
    r.serverusercount = c.serverUsers;
    w->updatetitle();
    EXPECT_EQ(w->TitleWanted, c.title);
    EXPECT_EQ(w->Title(), c.title);
  }
}

TEST_F(MainWindowTest, TheRoomModelAsksForTheTitleThroughTheInstalledHook) {
  w->currentroom->servername = "Moonbase";
  w->currentroom->ROOMINFOname = "Lobby";
  RoomModelHooks::Current().UpdateTitle();
  EXPECT_EQ(w->Title(), "Moonbase - Lobby");
  // Five entries go in so that the reset to a single 0 can be seen.
  w->currentroom->PAINTrects = {0, 1, 2, 3, 4};
  RoomModelHooks::Current().UpdateEnvironment();
  EXPECT_EQ(w->currentroom->PAINTrects, std::vector<int64_t> {0});
}

TEST_F(MainWindowTest, TheSnapAsksForTheRoomWithinTheScreen) {
  struct Case {
    const char* what;
    int64_t roomW, roomH, screenW, screenH;
  };
  const Case cases[] = {
      {"a room without a picture", 0, 0, 1280, 1024},
      {"a room larger than the screen", 3000, 3000, 1000, 800},
      {"a room smaller than the screen", 512, 384, 1280, 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case is captured by value because the function stays in Pref::Screens after this loop
    // and its table are gone.
    Pref::Screens = [c] { return std::vector<Pref::ScreenArea> {{0, 0, c.screenW, c.screenH, 0, 0, c.screenW, c.screenH}}; };
    w->currentroom->CurrentBGWidth = c.roomW;
    w->currentroom->CurrentBGHeight = c.roomH;
    // A 3000 wide room on a 1000 wide screen asks for 996; a 512 wide one on 1280 asks for 512.
    const int64_t wantW = std::min(c.screenW - 4, c.roomW);
    // The window asked, its menu bar above the content included, keeps 14 clear of the
    // screen's height (no window manager frames it here).
    ASSERT_GT(w->MenuBarHeight(), 0);
    // For the 800 high screen the limit is 750 less the menu bar. A small room instead asks for
    // its own height plus 20, the chat area and the toolbar.
    const int64_t wantH =
        std::min(c.screenH - 50 - w->MenuBarHeight(), c.roomH + 20 + w->ChatBoxAreaNeeded() + w->ToolbarHeight());
    const double before = fw::Microseconds();
    w->SnapWindowSize(true);
    EXPECT_EQ(w->mSnapWantW, wantW);
    EXPECT_EQ(w->mSnapWantH, wantH);
    EXPECT_GE(w->mSnapAtUs, before);
    // The window ends up 10 wider than the width asked, 522 for the 512 wide room, and gets there
    // only as the loop runs. The room without a picture asks for width 0, so there is no such
    // width to wait for.
    if (c.roomW > 0) { ASSERT_TRUE(RunLoopUntil([&] { return w->Width() == wantW + 10; }, 20000)); }
  }
  // A room larger than the view scrolls: the bars move the room canvas.
  w->Resizer(true, true, false);
  // The last case left a 512 wide room, which may fit the view, so a hidden bar is accepted when
  // it does.
  auto h = w->hBar();
  ASSERT_TRUE(h->Visible() || w->roomDisplayWidth() <= w->ChatEnvironment1()->Width());
  // Already at the size: the time is noted, no pump runs.
  const int64_t pumps = w->mTsPumpN;
  // Brings the window to exactly the size the last snap wanted, with 10 and 36 added, so that the
  // next snap has nothing to change.
  w->Resize(w->mSnapWantW + 10, w->mSnapWantH + 36);
  ASSERT_TRUE(RunLoopUntil([&] { return w->Height() == w->mSnapWantH + 36; }, 20000));
  const double at = w->mSnapAtUs;
  w->SnapWindowSize(true);
  EXPECT_GT(w->mSnapAtUs, at);
  EXPECT_EQ(w->mTsPumpN, pumps);
  // Maximised and not forced: nothing at all.
  Pref::Maximized = true;
  const double last = w->mSnapAtUs;
  w->SnapWindowSize(false);
  EXPECT_EQ(w->mSnapAtUs, last);
}

// The tab strip starts where the toolbar ends and the room view 20 below that. With large icons
// the tops are 42 and 62, with small ones 30 and 50; a hidden toolbar has height 0, so they move
// up to 0 and 20.
TEST_F(MainWindowTest, TheToolbarHidesAndShowsAtItsHeight) {
  struct Case {
    bool show, small;
    int64_t height, icon;
  };
  const Case cases[] = {{false, false, 0, 32}, {true, false, 42, 32}, {false, true, 0, 32}, {true, true, 30, 22}};
  auto bar = w->MainToolbar1();
  for (const Case& c : cases) {
    Pref::toolbarSmallIcons = c.small;
    w->ToggleToolBar(c.show, true);
    EXPECT_EQ(bar->Visible(), c.show);
    EXPECT_EQ(bar->Height(), c.height);
    if (c.show) { EXPECT_EQ(bar->iconSize, c.icon); }
    EXPECT_EQ(w->CustomTabPanelTabs1()->Top(), c.height);
    EXPECT_EQ(w->ChatEnvironment1()->Top(), c.height + 20);
    EXPECT_FALSE(bar->dontDraw);
  }
  EXPECT_GT(bar->ItemCount(), 0u);  // the buttons came back from the preferences
  // The authoring button follows the operator rights of the shown room.
  bar->AppendItem(Strings::authoringmode(), "authoring");
  // The button was appended enabled or not; this call sets its state from the shown room, whose
  // user has no operator rights here.
  w->ToggleToolBar(true, false);
  auto authoring = std::find_if(bar->buttons.begin(), bar->buttons.end(),
                                [](const auto& b) { return b->name == Strings::authoringmode(); });
  ASSERT_NE(authoring, bar->buttons.end());
  EXPECT_FALSE((*authoring)->enabled);
}

// Steps wrap at both ends of the three tabs: forward from 2 comes to 0, and back from 0 comes to
// 2. The direction follows the Shift key rather than the character, so \x19 without Shift steps
// forward from 2 to 0.
TEST_F(MainWindowTest, TabsStepAroundBothWaysAndCtrlTabIsAlwaysTaken) {
  HoldControl(true);
  HoldShift(false);
  EXPECT_TRUE(w->TabTabs("\t", false));  // one tab: taken, nothing moves
  EXPECT_EQ(w->CustomTabPanelTabs1()->value(), 0);
  AddTab();
  AddTab();
  auto strip = w->CustomTabPanelTabs1();
  struct Step {
    const char* key;
    bool shift;
    int64_t expected;
  };
  const Step steps[] = {{"\t", false, 0}, {"\t", false, 1}, {"\t", true, 0}, {"\t", true, 2}, {"\x19", false, 0}};
  ASSERT_EQ(strip->value(), 2);
  for (const Step& s : steps) {
    HoldShift(s.shift);
    EXPECT_TRUE(w->TabTabs(s.key, true));
    EXPECT_EQ(strip->value(), s.expected);
    EXPECT_EQ(w->currentroom, w->roomarray[size_t(s.expected)]);
    EXPECT_FALSE(w->mTabSwitchKeepsFocus);
  }
  // Other keys, and Tab without Control, are reported as not taken, so they remain for whoever
  // handles them next.
  EXPECT_FALSE(w->TabTabs("a", false));
  HoldControl(false);
  EXPECT_FALSE(w->TabTabs("\t", false));
}

TEST_F(MainWindowTest, ATabSwitchKeepsTheFocusOnlyWhenAskedTo) {
  AddTab();
  HoldControl(true);
  HoldShift(false);
  // Focus starts on the room canvas, so finding it in TextField2 later can only come from a
  // switch. The second argument of GoToNextTab asks for the focus to be kept.
  w->ChatEnvironment1()->bg->SetFocus();
  fw::DoEvents(20);
  w->GoToNextTab(false, true);
  fw::DoEvents(20);
  EXPECT_NE(w->Focus(), w->TextField2().get());
  w->GoToNextTab(false, false);
  fw::DoEvents(20);
  EXPECT_EQ(w->Focus(), w->TextField2().get());
}

TEST_F(MainWindowTest, AutoReconnectSettingsAreStoredAndOffStopsWaitingRooms) {
  struct Case {
    int64_t minutes, tries;
    int64_t wantMinutes, wantTries;
    bool waiting;  // the rooms still wait to reconnect
  };
  // Each row starts from the settings the previous one left. Minutes of -1 and tries of 0 mean no
  // change: after 2 and 5, the row {-1, 10} gives 2 and 10, and {5, 0} then gives 5 and 10.
  // Minutes of 0 is a real value: it turns reconnecting off and ends the wait.
  const Case cases[] = {{2, 0, 2, 5, true}, {-1, 10, 2, 10, true}, {5, 0, 5, 10, true}, {-1, 3, 5, 3, true}, {0, 0, 0, 3, false}};
  AddTab();
  Pref::autoReconnectMinutes = 2;
  // Both rooms are set waiting first, so the last row has something to stop in the background tab
  // as well as in the shown one.
  for (const auto& room : w->roomarray) {
    room->Kaddy = "lost.example";
    room->ScheduleAutoReconnect();
    ASSERT_TRUE(room->AutoReconnectPending());
  }
  for (const Case& c : cases) {
    w->SetAutoReconnect(c.minutes, c.tries);
    EXPECT_EQ(Pref::autoReconnectMinutes, c.wantMinutes);
    EXPECT_EQ(Pref::autoReconnectTries, c.wantTries);
    for (const auto& room : w->roomarray) EXPECT_EQ(room->AutoReconnectPending(), c.waiting);
  }
  EXPECT_TRUE(Globals::PrefsFolderForApp().Child("Settings").Exists());
  w->roomarray.push_back(nullptr);  // an empty entry is skipped
  w->SetAutoReconnect(0, 0);
  w->roomarray.pop_back();
}

TEST_F(MainWindowTest, TheOperatorMenuFollowsTheShownTab) {
  int closedAuthor = 0, authorFlips = 0;
  MainWindowServices::Current().CloseAuthorWindow = [&] { ++closedAuthor; };
  MainWindowServices::Current().SetAuthorMode = [&] { ++authorFlips; };
  auto plain = w->currentroom;
  auto op = AddTab();
  // The rights are set after AddTab has already shown the room, so the window must switch away and
  // back before the operator menu appears.
  op->currentUserStatus = 1;
  w->ROOMChange(plain);
  w->ROOMChange(op);
  ASSERT_TRUE(w->oper());
  EXPECT_TRUE(w->OptionsOperator()->Checked());
  EXPECT_TRUE(RoomViewState::Shared().operatorOn);
  // The checked items stand for authoring mode being on and the room information window being
  // open; the switch acts on these checks.
  w->OperatorAuthoring()->SetChecked(true);
  w->OperatorRoomInfo()->SetChecked(true);
  w->ROOMChange(plain);
  EXPECT_FALSE(w->oper());
  EXPECT_FALSE(w->OptionsOperator()->Checked());
  EXPECT_EQ(authorFlips, 1);
  EXPECT_EQ(closedAuthor, 0);  // the menu, and its item, went first
  auto otherOp = AddTab();
  // With rights in both rooms the menu survives the switch, so its checked room information item
  // is still there to trigger the close.
  otherOp->currentUserStatus = 1;
  w->ROOMChange(op);
  auto first = w->oper();
  w->OperatorRoomInfo()->SetChecked(true);
  w->ROOMChange(otherOp);
  EXPECT_EQ(w->oper(), first);  // not built a second time
  EXPECT_EQ(closedAuthor, 1);   // the room information window closes at the switch
}

}  // namespace
}  // namespace kc_test

namespace kc_test {
namespace {
TEST_F(MainWindowTest, ARoomLargerThanTheWindowScrollsWithItsBars) {
  w->currentroom->CurrentBGWidth = 2000;
  w->currentroom->CurrentBGHeight = 1500;
  w->Resizer(true, true, false);
  auto view = w->ChatEnvironment1();
  ASSERT_TRUE(w->hBar()->Visible());
  ASSERT_TRUE(w->vBar()->Visible());
  EXPECT_TRUE(w->hBarSkin()->Visible());
  // The range is the part of the room that does not fit: a view 800 wide would give 1200, where
  // the room's right edge meets the view's.
  EXPECT_EQ(w->hBar()->Maximum(), 2000 - view->Width());
  EXPECT_EQ(view->bg->Width(), 2000);
  w->hBar()->SetValue(300);
  w->vBar()->SetValue(120);
  // Scrolling moves the canvas the opposite way, so a bar value of 300 puts its left edge at -300.
  EXPECT_EQ(view->bg->Left(), -300);
  EXPECT_EQ(view->bg->Top(), -120);
  EXPECT_FALSE(w->interfaceBusy);
  EXPECT_FALSE(w->fuckerSnatch);
}

// Laying the bars out marks the window busy only while it works: called alone it leaves
// the flag clear (a busy window paints no room), inside a layout pass it leaves the pass's.
TEST_F(MainWindowTest, LayingOutTheScrollBarsLeavesTheBusyFlagAsItWas) {
  w->currentroom->CurrentBGWidth = 2000;
  w->currentroom->CurrentBGHeight = 1500;
  w->Resizer(true, true, false);
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "bars hidden" : "bars shown");
    Pref::hideRoomScrollbars = hidden;
    w->interfaceBusy = false;
    w->SetScrollBars();
    EXPECT_FALSE(w->interfaceBusy);
    EXPECT_EQ(w->hBar()->Visible(), !hidden);
    // Plays the part of a layout pass already under way, whose flag the call must leave set.
    w->interfaceBusy = true;
    w->SetScrollBars();
    EXPECT_TRUE(w->interfaceBusy) << "the pass around it clears it";
  }
  // The preference is not part of the window, so it is put back by hand.
  Pref::hideRoomScrollbars = false;
  w->interfaceBusy = false;
}

// Picture and video files dropped on the room reach it once the window is up: the window
// made with its room view before it was shown still gets the file targets.
TEST_F(MainWindowTest, TheRoomTakesDroppedFilesOnceTheWindowIsUp) {
  auto view = w->ChatEnvironment1();
  ASSERT_TRUE(view && view->bg);
  // The names are fetched anew on each call, since the targets may be added while the loop runs.
  auto has = [&](const char* name) {
    const auto names = view->bg->DropTargetNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // text/uri-list is the type under which dragged files are offered.
  ASSERT_TRUE(RunLoopUntil([&] { return has("text/uri-list"); }, 10000));
  EXPECT_TRUE(has("UTF8_STRING"));
}

}  // namespace
}  // namespace kc_test
