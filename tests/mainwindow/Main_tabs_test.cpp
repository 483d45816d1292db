// Connection tabs in the real window: opening, closing and dragging keep the rooms and
// the strip in step, and the switch brings back what each room left.
#include <regex>

#include "platform/gui/Cursor.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Slider.h"
#include <set>

#include "host/KeldarController.h"
#include "room/model/DoorInfo.h"
#include "room/model/KeyHolder.h"
#include "platform/gui/PushButton.h"
#include "tests/mainwindow/MainTabsFixture.h"

namespace kc_test {
namespace {

TEST_F(TabsTest, OpeningClosingAndDraggingKeepTheRoomsAndTheStripInStep) {
  auto strip = w->CustomTabPanelTabs1();
  Name(w->currentroom, "A");
  // The rows are one running sequence: order is the expected state after the step, starting from
  // what the row before left. Removing index 1 from A, B, C gives A, C, and D is then appended to
  // that.
  struct Op {
    char kind;  // 'a' append, 'r' remove
    int64_t i, j;
    const char* name;
    std::vector<std::string> order;
  } ops[] = {
      {'a', 0, 0, "B", {"A", "B"}},
      {'a', 0, 0, "C", {"A", "B", "C"}},
      {'r', 1, 0, "", {"A", "C"}},
      {'a', 0, 0, "D", {"A", "C", "D"}},
      {'r', 0, 0, "", {"C", "D"}},
      {'r', 1, 0, "", {"C"}},
      {'r', 0, 0, "", {"C"}},  // the last tab is never closed
  };
  for (const Op& op : ops) {
    if (op.kind == 'a') Name(AddTab(), op.name);
    if (op.kind == 'r') strip->removeTab(op.i);
    std::vector<std::string> rooms, captions;
    for (const auto& r : w->roomarray) rooms.push_back(r->servername);
    for (int64_t k = 0; k < strip->tabCount(); ++k) captions.push_back(strip->caption(k));
    const std::string step = std::string(1, op.kind) + std::to_string(op.i) + std::to_string(op.j);
    EXPECT_EQ(rooms, op.order) << step;
    EXPECT_EQ(captions, op.order) << step;
    // Close boxes follow the number of tabs: all tabs have one while there are at least two, and a
    // single tab has none.
    for (int64_t k = 0; k < strip->tabCount(); ++k)
      EXPECT_EQ(strip->closeBox(k), strip->tabCount() > 1) << step << " tab " << k;
    // The shown room is the front tab's.
    ASSERT_GE(strip->value(), 0);
    // The tab's index is the link between strip and rooms, so the shown room must sit at the front
    // tab's place. The check before it keeps a negative value from becoming a huge index in the
    // cast.
    EXPECT_EQ(w->currentroom, w->roomarray[size_t(strip->value())]) << step;
  }
}

TEST_F(TabsTest, ADraggedTabTakesItsRoomAlong) {
  auto a = w->currentroom;
  auto b = AddTab("B");
  auto c = AddTab("C");
  // The cases build on one another. Moving 0 to 2 turns a, b, c into b, c, a; the next three leave
  // that alone, being out of range or no move at all; moving 2 to 0 restores the start.
  struct Case {
    int64_t from, to;
    std::vector<std::shared_ptr<TheRoom>> order;
  } cases[] = {
      {0, 2, {b, c, a}},
      {0, 7, {b, c, a}},  // past the last room: nothing
      {1, 1, {b, c, a}},
      {-1, 0, {b, c, a}},
      {2, 0, {a, b, c}},
  };
  for (const Case& k : cases) {
    // The handler is called directly, as the strip does after a drag. The shown room is kept by
    // identity and not by index: c goes from place 2 to place 1 and stays shown.
    w->CustomTabPanelTabs1_TabsReordered(k.from, k.to);
    EXPECT_EQ(w->roomarray, k.order) << k.from << " -> " << k.to;
    EXPECT_EQ(w->currentroom, c) << "the shown room stays";
  }
}

TEST_F(TabsTest, ClosingTheShownTabShowsTheMostRecentlyFrontedOne) {
  auto a = w->currentroom;
  auto b = AddTab("B");
  auto c = AddTab("C");
  auto strip = w->CustomTabPanelTabs1();
  // Fronting A makes the order of use B, C, A, so that closing A must lead back to C.
  strip->setValue(0);
  ASSERT_EQ(w->currentroom, a);
  strip->removeTab(0);
  EXPECT_EQ(w->currentroom, c) << "C was fronted last, not the neighbour B";
  // With A gone, B is at 0 and C at 1.
  EXPECT_EQ(strip->value(), 1);
  // The test's own pointer keeps the room object alive, so the flag can still be read after the
  // window has dropped it.
  EXPECT_TRUE(a->mDestroyed);
  EXPECT_EQ(std::count(w->roomarray.begin(), w->roomarray.end(), a), 0);
  // Closing a background tab leaves the shown one.
  strip->removeTab(0);
  EXPECT_EQ(w->currentroom, c);
  EXPECT_FALSE(strip->closeBox(0));
}

TEST_F(TabsTest, AskingForTheShownRoomSwitchesNothing) {
  AddTab("B");
  // A real switch writes one [TABSWITCH] line, so counting the lines counts the switches.
  const size_t before = RingLines("[TABSWITCH]").size();
  w->ROOMChange(w->currentroom);
  // B at index 1 is already shown. Asking for it by room or by index, or for an index outside the
  // two tabs, must do nothing.
  w->ROOMchange(-1);
  w->ROOMchange(5);
  w->ROOMchange(1);
  EXPECT_EQ(RingLines("[TABSWITCH]").size(), before);
  w->ROOMchange(0);
  EXPECT_EQ(RingLines("[TABSWITCH]").size(), before + 1);
}

TEST_F(TabsTest, EachRoomGetsBackItsScrollPositionAndPendingFit) {
  // The window gets a fixed size first, so that a 2000 by 1500 room needs scroll bars and a 300 by
  // 200 one does not.
  ASSERT_TRUE(ResizeTo(900, 624));
  auto a = w->currentroom;
  Background(a, 2000, 1500);
  auto v = w->vBar();
  auto h = w->hBar();
  ASSERT_TRUE(v->Visible());
  auto view = w->ChatEnvironment1();
  auto b = AddTab("B");
  Background(b, 300, 200);
  EXPECT_FALSE(v->Visible()) << "a small room needs no bars";
  // Opening B stored nothing of A: A comes back at the top.
  w->ROOMChange(a);
  EXPECT_EQ(v->Value(), 0);
  // A bar's value is the distance scrolled, so the picture moves the opposite way: 120 puts its
  // top at -120.
  v->SetValue(120);
  h->SetValue(40);
  EXPECT_EQ(view->bg->Top(), -120);
  EXPECT_EQ(view->bg->Left(), -40);
  w->ROOMChange(b);
  // Set just before B is left: leaving must not use up the fit, only the next showing of B does.
  b->needsRoomFit = true;
  w->ROOMChange(a);
  EXPECT_EQ(a->savedScrollX, 40);
  EXPECT_EQ(v->Value(), 120);
  EXPECT_EQ(h->Value(), 40);
  EXPECT_EQ(view->bg->Top(), -120);
  EXPECT_EQ(view->bg->Width(), 2000);
  w->ROOMChange(b);
  EXPECT_FALSE(b->needsRoomFit) << "the pending fit is used up";
  EXPECT_EQ(a->savedScrollY, 120);
  // B starts at its own top; the offset of 120 belongs to A and is not carried over.
  EXPECT_EQ(view->bg->Top(), 0);
}

TEST_F(TabsTest, TheSwitchClearsABadgeOnlyWhenItCountedAndTakesTheRoomsDecoration) {
  auto a = w->currentroom;
  auto b = AddTab("B");
  auto strip = w->CustomTabPanelTabs1();
  // The strip is repainted if either badge number is set, so 3/0 and 0/12 cost one repaint and 0/0
  // none. A decoration of -1 becomes 0 as the current one, and the menu item is checked only for
  // the 12.
  struct Case {
    int64_t pending, shown, decoration;
    int repaints;
    int64_t currentDecoration;
    bool checked;
  } cases[] = {
      {0, 0, -1, 0, 0, false},
      {3, 0, 0, 1, 0, false},
      {0, 12, 12, 1, 12, true},
  };
  for (const Case& c : cases) {
    // A has to be in the background before its badge and decoration are set, so that the switch
    // back is what clears and applies them.
    w->ROOMchange(1);
    ASSERT_EQ(w->currentroom, b);
    a->lastDecoID = c.decoration;
    strip->tabs[0].pendingCount = c.pending;
    strip->tabs[0].pendingShown = c.shown;
    const int64_t before = strip->repaints();
    w->ROOMchange(0);
    EXPECT_EQ(strip->repaints() - before, c.repaints) << c.pending << "/" << c.shown;
    EXPECT_EQ(strip->tabs[0].pendingCount, 0);
    EXPECT_EQ(strip->tabs[0].pendingShown, 0);
    EXPECT_EQ(Pref::currentDecorationID, c.currentDecoration) << c.decoration;
    EXPECT_EQ(w->WindowDecorations()->Checked(), c.checked) << c.decoration;
  }
  // An unconnected room keeps its offline icon.
  EXPECT_EQ(strip->icon(0), strip->tab_offline);
}

TEST_F(TabsTest, ATabClosedWhileTheSwitchSnapsTheWindowLeavesALiveRoomShown) {
  auto a = w->currentroom;
  auto b = AddTab("B");
  auto c = AddTab("C");
  Background(b, 600, 400);
  Background(c, 500, 300);
  w->ROOMChange(a);
  w->ViewSnapWindowtoRoomSize()->SetChecked(true);
  Pref::Maximized = false;
  auto strip = w->CustomTabPanelTabs1();
  // The window snap pumps the loop; the user's close of B lands in it.
  bool closed = false;
  // Only queued here. It runs when something pumps the event loop, and setValue(1) below does so
  // from inside the switch to B.
  fw::CallLater(0, [&] {
    strip->removeTab(1);
    closed = true;
  });
  strip->setValue(1);
  // Without this check the test could pass with the close running after the switch, which is the
  // harmless order.
  ASSERT_TRUE(closed) << "the close did not run inside the switch";
  EXPECT_TRUE(b->mDestroyed);
  ASSERT_EQ(w->roomarray.size(), 2u);
  // Which of the two remaining rooms is shown is left open. What must hold is that it is still in
  // the list and matches the front tab.
  EXPECT_NE(w->currentroom, b);
  EXPECT_NE(std::find(w->roomarray.begin(), w->roomarray.end(), w->currentroom), w->roomarray.end());
  EXPECT_EQ(w->currentroom, w->roomarray[size_t(strip->value())]);
  // The switch lost its target halfway, yet its busy flags and the resize depth must be back at
  // rest, or later switches would find the window still marked as busy.
  EXPECT_FALSE(w->interfaceBusy);
  EXPECT_FALSE(w->fuckerSnatch);
  EXPECT_EQ(w->mResizerDepth, 0);
}

TEST_F(TabsTest, TheTimingLineCarriesEveryField) {
  AddTab("B");
  w->ROOMchange(0);
  const auto lines = Lines("[TABSWITCH]");
  ASSERT_FALSE(lines.empty());
  // regex_match needs the whole line to fit, so a field added, dropped or moved fails the test.
  // Times and sizes vary and are matched as digits; the values known here, such as tabs=2 and
  // webout=0, are spelled out.
  const std::regex form(
      R"(\[TABSWITCH\] ms total=\d+\.\d hide=\d+\.\d badge=\d+\.\d fit=\d+\.\d envo=\d+\.\d show=\d+\.\d )"
      R"(lists=\d+\.\d\(op=\d+\.\d ul=\d+\.\d ui=\d+\.\d uc=\d+\.\d\) logs=\d+\.\d rest=\d+\.\d paint=\d+\.\d )"
      R"(reuse=0 rsz=\d+/\d+\.\d lean=1 tabs=2 webout=0 webin=0 bg=\d+x\d+ bar=\d+x\d+ pump=\d+/\d+\.\d cut=\d+)");
  EXPECT_TRUE(std::regex_match(lines.back(), form)) << lines.back();
  EXPECT_FALSE(w->interfaceBusy);
  EXPECT_FALSE(w->mTabSwitchFit);
}

TEST_F(TabsTest, AConnectionResetsTheChatBarAndAnOfflineRoomShowsTheSplash) {
  auto splash = fw::Picture::New(320, 240);
  struct SplashHooks : RecordingTabsHooks {
    std::shared_ptr<fw::Picture> picture;
    std::shared_ptr<fw::Picture> Splash(bool) override { return picture; }
  };
  auto withSplash = std::make_shared<SplashHooks>();
  withSplash->picture = splash;
  // Installed before AddTab, because a new tab takes its splash picture while it is being opened.
  MainTabsHooks::Install(withSplash);
  auto b = AddTab("B");
  EXPECT_EQ(b->CurrentBG->Width(), 320) << "a new tab shows the splash";
  // A picture of another size is put in, so that the 320 found after ShowOffline proves the splash
  // was set again.
  Background(b, 1000, 800);
  w->ShowOffline(*b);
  EXPECT_EQ(b->CurrentBG->Width(), 320);
  EXPECT_EQ(w->ChatEnvironment1()->bg->Width(), 320) << "the shown room is laid out again";
  // A connection closes the Operator menu and unchecks its item.
  MainMenuBar::InsertOperatorMenu(*w->MenuBar());
  // The menu, its check mark, the toggle and the room's own flag are all switched on first;
  // otherwise the connection would have nothing to reset.
  w->OptionsOperator()->SetChecked(true);
  auto toggle = w->btnMultiWhisper();
  toggle->SetEnabled(true);
  toggle->SetValue(true);
  b->multiWhisperOn = true;
  w->ConnectedUI(*b);
  EXPECT_FALSE(w->OptionsOperator()->Checked());
  EXPECT_FALSE(w->MenuBar()->Child("oper")) << "the Operator menu is taken out";
  EXPECT_EQ(w->ChatEnvironment1()->bg->Cursor(), nullptr);
  EXPECT_FALSE(toggle->Value()) << "the group message toggle starts over";
  EXPECT_FALSE(b->multiWhisperOn);
  // The reset clears the toggle's value but leaves it usable. Only the disconnection disables it.
  EXPECT_TRUE(toggle->Enabled());
  w->DisconnectedUI(*b);
  EXPECT_FALSE(toggle->Enabled()) << "no group messages without a connection";
}

TEST_F(TabsTest, HoldingCtrlAltInvertsTheNameTagsUntilReleased) {
  auto keys = w->keyholding();
  auto& view = RoomViewState::Shared();
  view.showNames = true;
  view.showDoors = false;
  keys->resetvalues();
  const bool wasActive = Globals::AppActive;
  // The timer's period depends on this: it is 1 while Ctrl is down in the active application and
  // 225 otherwise, as the inactive case at the end shows.
  Globals::AppActive = true;
  int64_t down = 0;  // the key code held besides Ctrl
  // Answers for the one key in down, which the loop changes from step to step. Ctrl is set
  // separately through HoldControl.
  Globals::AsyncKeyDown = [&](int64_t code) { return code == down; };
  struct Step {
    bool ctrl;
    int64_t other;
    bool names, doors;
    int64_t period;
  } steps[] = {
      {true, fw::Keyboard::kOption, false, false, 1},  // the hold begins
      {true, fw::Keyboard::kOption, false, false, 1},  // and goes on
      {false, 0, true, false, 225},                    // released
      {true, 0, true, false, 1},                       // Ctrl alone changes nothing
      {true, fw::Keyboard::kShift, true, true, 1},     // doors shown while held
      {false, fw::Keyboard::kShift, true, false, 225},
  };
  // The steps share one state. The hold inverts names once, from true to false, and a second tick
  // with the same keys must not invert them again; the release brings the old value back. With
  // Shift the doors change instead and the names stay.
  for (const Step& s : steps) {
    HoldControl(s.ctrl);
    down = s.other;
    w->keyholding_Action();
    EXPECT_EQ(view.showNames, s.names);
    EXPECT_EQ(view.showDoors, s.doors);
    EXPECT_EQ(w->ViewShowNames()->Checked(), s.names) << "the View menu shows the hold";
    EXPECT_EQ(w->ViewShowDoors()->Checked(), s.doors);
    EXPECT_EQ(keys->Period(), s.period);
  }
  Globals::AppActive = false;
  HoldControl(true);
  down = fw::Keyboard::kOption;
  w->keyholding_Action();
  EXPECT_FALSE(view.showNames) << "held also while another application is active";
  EXPECT_EQ(keys->Period(), 225);
  // The flag is global, so it is put back for the tests that follow.
  Globals::AppActive = wasActive;
}

TEST_F(TabsTest, AuthoringModeIsSetOnceAndEndsWithATabSwitch) {
  MainMenuBar::InsertOperatorMenu(*w->MenuBar());
  ASSERT_TRUE(w->OperatorAuthoring());
  ASSERT_FALSE(w->isAuthoring());
  w->AuthorModeSet(false);
  EXPECT_FALSE(w->isAuthoring());
  w->AuthorModeSet(true);
  EXPECT_TRUE(w->isAuthoring());
  EXPECT_EQ(std::any_cast<int64_t>(w->OperatorAuthoring()->Tag()), -1);
  // any_cast needs exactly the stored type, hence int64_t(3); a plain 3 would be stored as int and
  // the cast below would throw.
  w->OperatorAuthoring()->SetTag(int64_t(3));  // a spot selected
  w->AuthorModeSet(true);
  EXPECT_EQ(std::any_cast<int64_t>(w->OperatorAuthoring()->Tag()), 3) << "already on: nothing changes";
  // Connects the service to this window, so that leaving authoring mode through it takes effect
  // here. The tag returning to -1 shows that the selected spot is dropped as well.
  MainWindowServices::Current().SetAuthorMode = [this] { w->SetAuthorMode(); };
  AddTab("B");
  EXPECT_FALSE(w->isAuthoring()) << "a new tab leaves authoring mode";
  EXPECT_EQ(std::any_cast<int64_t>(w->OperatorAuthoring()->Tag()), -1);
}

TEST_F(TabsTest, TheScriptsCursorWinsOverHoverFeedback) {
  struct CursorHooks : RecordingTabsHooks {
    std::shared_ptr<fw::MouseCursor> script;
    std::shared_ptr<fw::MouseCursor> ScriptCursor(TheRoom&) override { return script; }
  };
  auto cursors = std::make_shared<CursorHooks>();
  MainTabsHooks::Install(cursors);
  auto bg = w->ChatEnvironment1()->bg;
  const auto hand = fw::MouseCursor::FingerPointer();
  w->SetBGcursor(hand);
  EXPECT_EQ(bg->Cursor(), hand);
  w->SetBGcursor(nullptr);
  EXPECT_EQ(bg->Cursor(), nullptr);
  // From here on a cursor is accepted only if it is the script's own. The hand is ignored, the
  // pencil is taken, and a null that would normally clear the cursor leaves the pencil in place.
  cursors->script = fw::MouseCursor::Pencil();
  w->SetBGcursor(hand);
  EXPECT_EQ(bg->Cursor(), nullptr) << "hover feedback is ignored";
  w->SetBGcursor(cursors->script);
  EXPECT_EQ(bg->Cursor(), cursors->script);
  w->SetBGcursor(nullptr);
  EXPECT_EQ(bg->Cursor(), cursors->script);
}

TEST_F(TabsTest, WebEmbedsLeaveWithTheirRoomAndComeBackWithIt) {
  // Records each move with its direction in order, answers from live whether a spot has a view,
  // and counts the calls for transparency.
  struct EmbedHooks : RecordingTabsHooks {
    std::vector<std::pair<DoorInfo*, bool>> moves;
    std::set<DoorInfo*> live;
    int transparent = 0;
    void SetWebViewerLoc(DoorInfo& d, bool show) override { moves.push_back({&d, show}); }
    bool HasWebView(DoorInfo& d) override { return live.count(&d) > 0; }
    void SetTransparentView(DoorInfo&) override { ++transparent; }
  };
  auto embeds = std::make_shared<EmbedHooks>();
  MainTabsHooks::Install(embeds);
  auto a = w->currentroom;
  // Builds a spot in room A and returns a bare pointer for comparing. The room's door list owns
  // the spot, so the pointer is valid as long as the spot stays in it.
  auto spot = [&](bool active, bool see, bool live) {
    auto d = std::make_shared<DoorInfo>();
    d->webViewerActive = active;
    d->webViewTransparent = see;
    if (live) embeds->live.insert(d.get());
    a->door.push_back(d);
    return d.get();
  };
  DoorInfo* shownPage = spot(true, true, true);
  spot(false, true, true);  // no active embed: never touched
  DoorInfo* opaque = spot(true, false, true);
  DoorInfo* viewless = spot(true, true, false);
  auto b = AddTab("B");
  // Being active decides who is moved, not having a view: the viewless spot is in the list and the
  // inactive one is not. False means hidden.
  const std::vector<std::pair<DoorInfo*, bool>> parked = {{shownPage, false}, {opaque, false}, {viewless, false}};
  EXPECT_EQ(embeds->moves, parked) << "opening a tab parks the room's views first";
  EXPECT_GT(a->webLastShownUs, 0);
  embeds->moves.clear();
  w->ROOMChange(a);
  const std::vector<std::pair<DoorInfo*, bool>> back = {{shownPage, true}, {opaque, true}, {viewless, true}};
  EXPECT_EQ(embeds->moves, back);
  w->ReapplyWebViewTransparency();
  // Three conditions must meet: active, see-through and with a live view. Of the four spots only
  // shownPage has them all.
  EXPECT_EQ(embeds->transparent, 1) << "only the live see-through view";
  // The time is stamped when the views are hidden, so showing them must leave it alone.
  const double stamp = a->webLastShownUs;
  w->ShowHideWebViewers(true);
  EXPECT_EQ(a->webLastShownUs, stamp) << "showing stamps nothing";
  for (auto& d : a->door) d->webViewerActive = false;  // nothing of the room's stays behind
}

TEST_F(TabsTest, TheRoomIsRepaintedOnceBehindItsSeeThroughPages) {
  struct CountingRoom : TheRoom {
    int forced = 0;
    void forceRoomRepaintNow() override { ++forced; }
  };
  struct LiveHooks : RecordingTabsHooks {
    std::set<DoorInfo*> live;
    bool HasWebView(DoorInfo& d) override { return live.count(&d) > 0; }
  };
  auto hooksWithViews = std::make_shared<LiveHooks>();
  MainTabsHooks::Install(hooksWithViews);
  auto room = std::make_shared<CountingRoom>();
  // The counting room replaces the first one in the list and as the shown room alike, so that both
  // refer to the same object.
  w->roomarray[0] = room;
  w->currentroom = room;
  struct Case {
    std::vector<std::pair<bool, bool>> spots;  // see-through, has a view
    int repaints;
  } cases[] = {
      {{{true, true}, {true, true}}, 1},    // two live see-through pages: one repaint
      {{{false, true}, {false, true}}, 0},  // opaque pages: none
      {{{true, false}}, 0},                 // no view yet: none
  };
  for (const Case& c : cases) {
    // Old spots and their entries in live go together. A new spot could get the address of a freed
    // one and would then seem to have a view.
    room->door.clear();
    hooksWithViews->live.clear();
    for (auto [see, view] : c.spots) {
      auto d = std::make_shared<DoorInfo>();
      d->webViewerActive = true;
      d->webViewTransparent = see;
      if (view) hooksWithViews->live.insert(d.get());
      room->door.push_back(d);
    }
    room->forced = 0;
    w->RepaintBehindTransparentEmbeds();
    EXPECT_EQ(room->forced, c.repaints);
  }
  room->door.clear();
  room->Destroy();
}

// Showing a tab asks again for the pages its spots gave away while it was hidden.
TEST_F(TabsTest, ShowingATabReopensThePagesItsSpotsGaveAway) {
  auto first = w->currentroom;
  AddTab("B");
  ASSERT_NE(w->currentroom, first);
  auto spot = std::make_shared<DoorInfo>();
  spot->id = 7;
  spot->parentroom = first.get();
  // The address kept by a spot that gave its page away; showing the tab is expected to ask for it
  // again.
  spot->webRecycledUrl = "http://127.0.0.1:9/page";
  first->door.push_back(spot);
  KeldarController::Of(*first);
  w->ROOMChange(first);
  // The log line is the evidence, so the page itself does not have to load.
  EXPECT_FALSE(RingLines("[RECYCLE] its tab is shown: spot 7 opens its page again").empty());
}

}  // namespace
}  // namespace kc_test
