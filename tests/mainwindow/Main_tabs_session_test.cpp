// The tabs across launches in the real window: saved into the preferences record at
// close, reopened offline at the next start, and dialled one at a time against servers
// on loopback.
#include "platform/gui/Slider.h"
#include "tests/mainwindow/MainTabsFixture.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"

namespace kc_test {
namespace {

// Returns the same pointer it was given, so that a room can be addressed in the middle of an
// expression, around AddTab() as well as around the shown room. A room left without a host is
// skipped when tabs are saved.
std::shared_ptr<TheRoom> Addressed(const std::shared_ptr<TheRoom>& room, const std::string& host, int64_t port) {
  room->Kaddy = host;
  room->Kport = port;
  return room;
}

// The round trip has three stages: the open tabs into Pref::savedTabs, that list through the
// settings record, and the record into a new window. A field lost at one of them shows up in the
// checks on the new rooms.
TEST_F(TabsTest, SavedTabsComeBackThroughThePreferencesRecord) {
  Pref::rememberTabs = true;
  Pref::roomFitScreen = true;  // a zoom only the fitting chose is then not saved
  auto first = Addressed(w->currentroom, "alpha.example", 9999);
  first->servername = "Alpha\tPlace\nTwo";  // a server's name with a tab and a line break
  first->sessionNick = "Me";
  first->ROOMINFOid = 86;
  first->manualZoom = true;
  first->zoom = 1.25f;
  AddTab("NoHost");                                // never saved
  auto third = Addressed(AddTab(""), "beta.example", 7777);  // saved under its host
  // The switch comes before savedScrollY is set, because leaving a room stores its scroll position
  // and could overwrite a value set earlier.
  w->ROOMchange(0);
  third->savedScrollY = 40;  // as left
  w->SaveTabSession();
  ASSERT_EQ(Pref::savedTabs.size(), 2u);
  EXPECT_EQ(Lines("[TABS] saved ").back(), "[TABS] saved 2 tab(s) for the next launch");
  // False writes the record and true reads it back. The list is cleared in between, so the two
  // entries found afterwards can come only from the record.
  Pref::LoadSavePrefs(false);
  Pref::savedTabs.clear();
  EXPECT_FALSE(Pref::LoadSavePrefs(true)) << "a settings record was read";
  ASSERT_EQ(Pref::savedTabs.size(), 2u);

  // The next launch: a fresh window with its one tab.
  w.reset();
  // The old window has to be let go and forgotten before Main() is called again, so that the tabs
  // checked below cannot be rooms still open from before.
  ForgetMainWindow();
  w = Main();
  ASSERT_TRUE(RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  // Two tabs come back and the window holds two rooms, not three: the first saved line goes into
  // the tab the fresh window already has.
  ASSERT_EQ(w->RestoreTabSession(), 2);
  ASSERT_EQ(w->roomarray.size(), 2u);
  auto strip = w->CustomTabPanelTabs1();
  const auto& a = *w->roomarray[0];
  // A saved line separates its caption from the address with a tab character, so a tab inside the
  // name would shift the fields. Both control characters are dropped: "Alpha\tPlace\nTwo" comes
  // back as "AlphaPlaceTwo".
  EXPECT_EQ(a.servername, "AlphaPlaceTwo") << "one caption, fields unshifted";
  EXPECT_EQ(strip->caption(0), "AlphaPlaceTwo");
  EXPECT_EQ(a.Kaddy, "alpha.example");
  EXPECT_EQ(a.Kport, 9999);
  EXPECT_EQ(a.ROOMINFOid, 86);
  EXPECT_EQ(a.sessionNick, "Me");
  // Zoom and scroll come back as pending values with a flag each. This room's 1.25 was saved
  // although fitting is on, because manualZoom marks it as the user's own choice.
  EXPECT_TRUE(a.hasPendingZoom);
  EXPECT_FLOAT_EQ(a.pendingZoom, 1.25f);
  EXPECT_TRUE(a.manualZoom);
  EXPECT_FALSE(a.hasPendingScroll);
  EXPECT_TRUE(a.error) << "marked for its reconnect";
  const auto& b = *w->roomarray[1];
  EXPECT_EQ(b.servername, "beta.example");
  EXPECT_EQ(b.Kport, 7777);
  EXPECT_TRUE(b.hasPendingScroll);
  EXPECT_EQ(b.pendingScrollY, 40);
  EXPECT_FALSE(b.hasPendingZoom) << "a zoom the fitting chose is not carried over";
  EXPECT_EQ(strip->icon(1), strip->tab_offline);
  EXPECT_EQ(w->currentroom, w->roomarray[0]) << "the first tab is shown";
  EXPECT_EQ(strip->value(), 0);
  // The note may stand anywhere among the recorded lines, so all of them are searched. The second
  // tab had no name and its host serves as the caption, which is why beta.example appears twice in
  // the text.
  bool noted = false;
  for (const auto& l : recorder_->lines)
    noted |= l.text == "beta.example (beta.example:7777) - Reconnect" && l.colour == 0x808080;
  EXPECT_TRUE(noted) << "a grey note in the tab's chat log";
  EXPECT_EQ(Lines("[TABS] reopened ").back(), "[TABS] reopened 2 tab(s)");
}

// A reopened tab is not connected yet: its note goes to both views and nothing to the day's
// archive, which stays unopened.
TEST_F(TabsTest, AReopenedTabsNoteGoesToBothViewsAndOpensNoArchive) {
  // Each line is kept with the room it was written for, so that the two tabs can be told apart.
  // The html override still calls LineRecorder, which keeps the fixture's own record complete.
  struct Views : LineRecorder {
    std::filesystem::path folder;
    std::vector<std::pair<TheRoom*, std::string>> classic, html;
    fw::FolderItem ChatLogsFolder() override { return fw::FolderItem(folder.string()); }
    bool HasClassicLog(TheRoom&) override { return true; }
    void ClassicLogmsg(TheRoom& r, const std::string& text, fw::Color, bool) override { classic.push_back({&r, text}); }
    void AppendRealMessage(TheRoom& r, const std::string& text, fw::Color colour) override {
      html.push_back({&r, text});
      LineRecorder::AppendRealMessage(r, text, colour);
    }
  };
  auto views = std::make_shared<Views>();
  // The test does not create "Chat Logs" itself, so finding that folder at the end would mean an
  // archive had been opened.
  views->folder = FreshFolder("tablogs") / "Chat Logs";
  recorder_ = views;
  ChatHooks::Install(views);
  Pref::rememberTabs = true;
  // File logging is on, otherwise a missing archive would prove nothing about reopened tabs.
  Pref::logtofile = true;
  Pref::savedTabs = {"Alpha\tkeldar://alpha.example:9999/1", "Beta\tkeldar://beta.example:7777/2"};
  ASSERT_EQ(w->RestoreTabSession(), 2);
  ASSERT_EQ(w->roomarray.size(), 2u);
  TheRoom* second = w->roomarray[1].get();
  // Filters by the room's address and keeps the order. Comparing whole lists then catches a
  // doubled note as well as a missing one.
  const auto of = [&](const std::vector<std::pair<TheRoom*, std::string>>& lines) {
    std::vector<std::string> out;
    for (const auto& [room, text] : lines)
      if (room == second) out.push_back(text);
    return out;
  };
  const std::vector<std::string> note {"Beta (beta.example:7777) - Reconnect"};
  EXPECT_EQ(of(views->classic), note);
  EXPECT_EQ(of(views->html), note);
  EXPECT_FALSE(std::filesystem::exists(views->folder)) << "an archive was opened for a tab never connected";
  EXPECT_EQ(second->logstream, nullptr);
}

// The limit is checked on both sides: 60 open tabs are cut to 50 on saving, and a list of 60 lines
// is cut to 50 on reopening.
TEST_F(TabsTest, AtMostFiftyTabsAreSavedAndReopened) {
  Pref::rememberTabs = true;
  Addressed(w->currentroom, "h0.example", 9998);
  for (int i = 1; i < 60; ++i) Addressed(AddTab(), "h" + std::to_string(i) + ".example", 9998);
  w->SaveTabSession();
  ASSERT_EQ(Pref::savedTabs.size(), 50u);
  // rfind with position 0 matches at the start only, so this is a prefix test. The hosts count
  // from h0, which makes h49 the fiftieth.
  EXPECT_EQ(Pref::savedTabs.back().rfind("h49.example\t", 0), 0u);
  // Ten lines are added behind the saved fifty, since the save alone would never produce a list
  // long enough to test the limit on reopening.
  for (int i = 50; i < 60; ++i) Pref::savedTabs.push_back("x\th" + std::to_string(i) + ".example");
  const size_t before = w->roomarray.size();
  EXPECT_EQ(w->RestoreTabSession(), 50);
  EXPECT_EQ(w->roomarray.size(), before + 49) << "the first line fills the shown tab";
  // Remembering off: the close empties the list and the launch reopens nothing.
  Pref::rememberTabs = false;
  w->SaveTabSession();
  EXPECT_TRUE(Pref::savedTabs.empty());
  EXPECT_EQ(w->RestoreTabSession(), 0);
  EXPECT_EQ(Lines("[TABS] launch: ").back(), "[TABS] launch: reopen=False connect=False saved=0");
}

// Tab() prepares rooms as a restored session leaves them, Tick() takes the place of the timer, and
// Outcomes() reads the results from the log.
class AutoConnectTest : public TabsTest {
protected:
  void SetUp() override {
    TabsTest::SetUp();
    KeldarCrypt::InitializeEncryption();
    Pref::rememberTabs = Pref::autoConnectTabs = true;
  }
  // A tab dialling the server through the name map (loopback addresses are refused).
  std::shared_ptr<TheRoom> Tab(const std::shared_ptr<TheRoom>& room, ScriptedServer& server, const std::string& name) {
    // Names under .invalid never resolve in public DNS, so only the entry in the name map leads to
    // the server. The ending also lets Outcomes() recognise these tabs.
    const std::string host = name + ".invalid";
    // The map is created once and then extended, so several tabs of one test can each have their
    // own entry.
    if (!Pref::kdns) Pref::kdns.emplace();
    (*Pref::kdns)[host + ":" + std::to_string(server.Port())] = "127.0.0.1:" + std::to_string(server.Port());
    room->error = true;
    return Addressed(room, host, server.Port());
  }
  void Tick() { w->TabAutoConnectTick(); }
  // Keeps the lines that report how one tab's dial ended, such as "[TABS] in.invalid: in", and
  // leaves out general ones such as "connecting 3 tab(s)".
  std::vector<std::string> Outcomes() {
    std::vector<std::string> out;
    for (const auto& l : Lines("[TABS] ")) {
      if (l.find(".invalid: ") != std::string::npos) out.push_back(l);
    }
    return out;
  }
};

// Each server produces a different ending: one completes the log-on, one cuts the connection, one
// accepts and says nothing.
TEST_F(AutoConnectTest, TabsAreDialledOneAtATimeAndTheFirstIsShownAtTheEnd) {
  ScriptedServer in, reset, silent;
  // The script waits for 140 bytes from the client before it sends the two messages that complete
  // the log-on.
  in.Send(Opening(false));
  in.WaitForReceived(140);
  in.Send(Message(T("uSta"), std::string(2, '\0'), 7, false) + Message(T("nprs"), std::string(124, '\0'), 7, false));
  reset.Reset();
  reset.Reset();  // an unfinished log-on cut by the server is tried once more at once
  auto a = Tab(w->currentroom, in, "in");
  auto b = Tab(AddTab("B"), reset, "reset");
  auto c = Tab(AddTab("C"), silent, "silent");
  w->StartTabAutoConnect();
  EXPECT_EQ(Lines("[TABS] connecting ").back(), "[TABS] connecting 3 tab(s), one at a time");
  ASSERT_TRUE(w->mAutoConnectTimer);
  EXPECT_EQ(w->mAutoConnectTimer->RunMode(), fw::Timer::Mode::Multiple);
  w->mAutoConnectTimer->SetRunMode(fw::Timer::Mode::Off);  // the test ticks by hand

  Tick();
  EXPECT_EQ(w->currentroom, a) << "the dialled tab is shown";
  EXPECT_EQ(w->mAutoConnectRoom, a);
  ASSERT_TRUE(RunLoopUntil([&] { return a->fullyloggedin; }, 20000));
  // One tick does two things: it records how the finished dial ended and starts the next, so there
  // is no idle tick between a and b.
  Tick();
  EXPECT_EQ(w->mAutoConnectRoom, b);
  EXPECT_EQ(w->currentroom, b);
  // Failed for good: no retry under way.
  ASSERT_TRUE(RunLoopUntil([&] { return reset.Accepted() >= 1 && b->error && !b->IsLive(); }, 20000));
  Tick();
  EXPECT_EQ(w->mAutoConnectRoom, c);
  ASSERT_TRUE(silent.WaitForAccepted(1));
  // The hook's clock runs at 60 units a second, so 1800 is the 30 s named in the log line. The
  // dial is given up only past the limit: 1800 still waits, 1801 ends it.
  hooks->now += 1800;
  Tick();
  EXPECT_EQ(w->mAutoConnectRoom, c) << "the deadline itself still waits";
  hooks->now += 1;
  Tick();
  const std::vector<std::string> expected = {"[TABS] in.invalid: in", "[TABS] reset.invalid: failed",
                                             "[TABS] silent.invalid: gave up after 30 s"};
  EXPECT_EQ(Outcomes(), expected);
  // After the last outcome the room pointer is released, the queue emptied and the timer stopped,
  // so nothing keeps a closed room alive or goes on ticking.
  EXPECT_FALSE(w->mAutoConnectRoom);
  EXPECT_TRUE(w->mAutoConnectQueue.empty());
  EXPECT_EQ(w->mAutoConnectTimer->RunMode(), fw::Timer::Mode::Off);
  EXPECT_EQ(w->currentroom, a) << "the first tab is shown at the end";
}

TEST_F(AutoConnectTest, ClosingTheDialledTabEndsItsDialAndSkipsNothingElse) {
  ScriptedServer silent, other;
  Tab(w->currentroom, other, "other");
  auto dialled = Tab(AddTab("D"), silent, "silent");
  auto queued = AddTab("Q");
  Tab(queued, other, "queued");
  // Only the second tab is due: the first has been connected by hand meanwhile.
  w->StartTabAutoConnect();
  w->mAutoConnectTimer->SetRunMode(fw::Timer::Mode::Off);
  // Position in the queue, counted from 0, so the next tick dials D.
  w->mAutoConnectNext = 1;
  Tick();
  ASSERT_EQ(w->mAutoConnectRoom, dialled);
  // Closing D moves Q from place 2 to place 1, which is why the same index is closed twice.
  w->CustomTabPanelTabs1()->removeTab(1);
  w->CustomTabPanelTabs1()->removeTab(1);  // the queued one goes too, before its turn
  Tick();
  // Q was closed before it was dialled and leaves no line; the tick passes over it, finds the
  // queue finished and stops the timer.
  EXPECT_EQ(Outcomes(), std::vector<std::string> {"[TABS] silent.invalid: tab closed"});
  EXPECT_FALSE(w->mAutoConnectRoom);
  EXPECT_EQ(w->mAutoConnectTimer->RunMode(), fw::Timer::Mode::Off);
}

// In both cases the start is refused with its reason in the log, and the timer is not even
// created.
TEST_F(AutoConnectTest, NothingIsDialledWithoutThePreferenceOrAnAddress) {
  Pref::autoConnectTabs = false;
  w->StartTabAutoConnect();
  EXPECT_EQ(Lines("[TABS] not connecting").back(), "[TABS] not connecting them: reopen=True connect=False");
  EXPECT_FALSE(w->mAutoConnectTimer);
  Pref::autoConnectTabs = true;
  w->StartTabAutoConnect();
  EXPECT_EQ(Lines("[TABS] nothing").back(), "[TABS] nothing to connect: no reopened tab has an address");
  EXPECT_FALSE(w->mAutoConnectTimer);
}

// A tab has two numbers: pendingCount rises with each event, pendingShown is the one drawn and
// follows only at a tick. Twelve events therefore cost a single repaint.
TEST_F(TabsTest, BadgesShowAtTheNextTickAndGoWhenTurnedOff) {
  auto a = w->currentroom;
  AddTab("B");  // shown; A is in the background
  auto strip = w->CustomTabPanelTabs1();
  for (int i = 0; i < 12; ++i) w->ChangeTabStatus(*a, 2);
  w->ChangeTabStatus(*w->currentroom, 2);  // the shown tab counts nothing
  EXPECT_EQ(strip->tabs[0].pendingCount, 12);
  EXPECT_EQ(strip->tabs[0].pendingShown, 0) << "no badge before the tick";
  EXPECT_EQ(strip->tabs[1].pendingCount, 0);
  int64_t before = strip->repaints();
  w->TabBadgeTick();
  EXPECT_EQ(strip->tabs[0].pendingShown, 12);  // drawn "9+"
  EXPECT_EQ(strip->repaints() - before, 1);
  before = strip->repaints();
  w->TabBadgeTick();
  EXPECT_EQ(strip->repaints() - before, 0) << "nothing changed, nothing drawn";
  // Turning the preference off clears both numbers at once, without waiting for a tick, and stops
  // the timer. Turning it on again restarts the timer at 5 s.
  Pref::showTabUnread = false;
  w->ApplyTabBadgePref();
  EXPECT_EQ(strip->tabs[0].pendingShown, 0);
  EXPECT_EQ(strip->tabs[0].pendingCount, 0);
  EXPECT_EQ(w->mTabBadgeTimer->RunMode(), fw::Timer::Mode::Off);
  Pref::showTabUnread = true;
  w->ApplyTabBadgePref();
  EXPECT_EQ(w->mTabBadgeTimer->RunMode(), fw::Timer::Mode::Multiple);
  EXPECT_EQ(w->mTabBadgeTimer->Period(), 5000);
}

}  // namespace
}  // namespace kc_test
