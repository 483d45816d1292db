// The users-and-rooms window, its panel and the room command queue on the real main
// window, with a room logged on to a scripted server on loopback and a clock of the
// test's own: pacing of list requests, the queue's steps, the fills, the buttons, the
// operator's room menu and the pixels of a user row.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "graphics/MyPicture.h"
#include "graphics/MyPictureFunctions.h"
#include "tests/support/XObserver.h"
#include "tests/windows/users/UsersWindowFixture.h"
#include "ui/ThemedTabHeader.h"

namespace kc_test {
namespace {

// ------------------------------------------------------------------ the queue

TEST_F(UsersWindowTest, QueueWithoutEnteringSpacesItsLinesAndAsksForTheListsAtTheEnd) {
  // The arguments are the room ids, one line for each, the names of the rooms and whether to enter
  // them. With false the lines are said from where the user is, so the list of names can stay
  // empty. The test moves the clock itself and ticks by hand.
  UsersPanel::RunQueue(room, {12, 15, 18}, {"`delete 12", "`delete 15", "`delete 18"}, {}, false,
                       Strings::roomsDeleting());
  auto* q = UsersPanel::Queue();
  ASSERT_TRUE(q && q->Busy());
  q->Tick();
  q->Tick();  // the first line needs no wait
  ASSERT_TRUE(RunLoopUntil([&] { return Talk().size() == 1; }, 10000));
  // 1.4 s and then 0.1 s more bring the clock to exactly 1.5 s after the first line. Two ticks
  // before that must not move the step on, and a single one at the limit must.
  now += 1'400'000;
  q->Tick();
  q->Tick();
  EXPECT_EQ(q->Step(), 1) << "sent again before 1.5 s";
  now += 100'000;
  q->Tick();
  EXPECT_EQ(q->Step(), 2);
  now += 1'500'000;
  q->Tick();
  q->Tick();
  q->Tick();  // past the last step: the end
  EXPECT_FALSE(q->Busy());
  // Requests gives one letter for each list asked for, r for rooms and u for users, so "ru" is one
  // full pair.
  ASSERT_TRUE(RunLoopUntil([&] { return Requests() == "ru"; }, 10000));
  EXPECT_EQ(Trace(), (std::vector<std::string>{"xtlk `delete 12", "xtlk `delete 15", "xtlk `delete 18", "rLst", "uLst"}))
      << "no navigation, there or back";
}

// Entering is asked for here, but the target is room 1, where the user already is. So no
// navigation goes out before the line, none at the end, and the line needs no wait.
TEST_F(UsersWindowTest, QueueInTheStartRoomSendsAtOnceAndStaysThere) {
  UsersPanel::RunQueue(room, {1}, {"`duplicate"}, {"Lobby"}, true, Strings::roomsDuplicating());
  RunQueueToEnd();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"xtlk `duplicate", "rLst", "uLst"}));
}

// Phase 1 is the wait for the server to confirm an entry. Attic is confirmed after exactly 6 s and
// still counts, while Cellar is not confirmed within 6.1 s and is passed over. Its line is then
// not sent, but the run still returns to the start room and asks for the lists.
TEST_F(UsersWindowTest, QueueAcceptsAnEntryAtSixSecondsAndSkipsARoomAfterThem) {
  UsersPanel::RunQueue(room, {5, 6}, {"`uplist 1", "`uplist 2"}, {"Attic", "Cellar"}, true, Strings::roomsMoving());
  auto* q = UsersPanel::Queue();
  q->Tick();
  ASSERT_TRUE(ServerSees(1));
  now += 6'000'000;  // not yet "more than 6 s"
  q->Tick();
  EXPECT_EQ(q->Phase(), 1) << "given up at exactly 6 s";
  // The scripted server does not answer a navigation by itself. The entry happens only when the
  // test sends the room's description, and the queue notices it at its next tick through
  // ROOMINFOid.
  server.Send(RoomMessage(5, "Attic"));
  ASSERT_TRUE(RunLoopUntil([&] { return room->ROOMINFOid == 5; }, 10000));
  q->Tick();
  q->Tick();  // the navigation was 6 s ago: no further wait
  q->Tick();  // the next room
  now += 6'100'000;
  q->Tick();  // not entered in time: skipped
  q->Tick();  // the end: back to the start room
  EXPECT_FALSE(q->Busy());
  EXPECT_EQ(q->Skipped(), std::vector<std::string>{"Cellar"});
  ASSERT_TRUE(RunLoopUntil([&] { return Requests() == "ru"; }, 10000));
  EXPECT_EQ(Trace(), (std::vector<std::string>{"navR 5", "xtlk `uplist 1", "navR 6", "navR 1", "rLst", "uLst"}));
  bool told = false;
  // The skipped room is reported in the log as a line of its own, so both the text and the colour
  // are checked.
  for (auto& l : recorder_->lines)
    told = told || (l.text == "Could not enter Cellar, so nothing was done there." && l.colour == 0x0000FF);
  EXPECT_TRUE(told) << "the blue line naming the skipped room";
}

// In phase 2 the queue has entered the room and waits to say its line. If the user is moved in
// that time, it has to check the room again before speaking, as the line acts on the room it is
// said in.
TEST_F(UsersWindowTest, QueueEntersAgainAfterAHandMoveBeforeItSpeaks) {
  UsersPanel::RunQueue(room, {5}, {"`uplist 1"}, {"Attic"}, true, Strings::roomsMoving());
  auto* q = UsersPanel::Queue();
  q->Tick();
  server.Send(RoomMessage(5, "Attic"));
  ASSERT_TRUE(RunLoopUntil([&] { return room->ROOMINFOid == 5; }, 10000));
  q->Tick();
  EXPECT_EQ(q->Phase(), 2);
  server.Send(RoomMessage(9, "Elsewhere"));  // the user walks out while the line waits
  ASSERT_TRUE(RunLoopUntil([&] { return room->ROOMINFOid == 9; }, 10000));
  now += 1'500'000;
  // The queue enters Attic again; the room answers once the server has that navigation.
  auto navigations = [&] {
    size_t n = 0;
    for (auto& m : Sent()) n += m.type == "navR" ? 1 : 0;
    return n;
  };
  // Ticks only until the second navigation has reached the server. The messages arrive over a
  // socket, so they are counted as received and not after a fixed number of ticks.
  ASSERT_TRUE(RunLoopUntil([&] {
    if (navigations() < 2) q->Tick();
    return navigations() == 2;
  }, 10000));
  server.Send(RoomMessage(5, "Attic"));
  ASSERT_TRUE(RunLoopUntil([&] { return room->ROOMINFOid == 5; }, 10000));
  RunQueueToEnd();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"navR 5", "navR 5", "xtlk `uplist 1", "navR 1", "rLst", "uLst"}))
      << "the line is said in its own room, never in the one the user walked to";
}

// A room whose entry sends the user straight on elsewhere: the queue enters it again a few
// times only, then skips it as not entered and ends, instead of bouncing for as long as the
// connection lasts.
TEST_F(UsersWindowTest, QueueBouncedOutOfItsRoomAgainAndAgainSkipsIt) {
  UsersPanel::RunQueue(room, {5}, {"`uplist 1"}, {"Attic"}, true, Strings::roomsMoving());
  auto* q = UsersPanel::Queue();
  // Turns the queue's own timer off, so it moves on only when the test ticks and no phase change
  // slips by unseen.
  q->SetRunMode(fw::Timer::Mode::Off);
  auto entries = [&] {
    size_t n = 0;
    for (auto& m : Sent()) n += m.type == "navR" ? 1 : 0;
    return n;
  };
  size_t made = 0;
  // The loop is bounded at 400 rounds of 0.2 s, or 80 s on the test's clock. A run that goes on
  // bouncing then fails at the check below and does not hang the test.
  for (int i = 0; i < 400 && q->Busy(); ++i) {
    const int64_t phase = q->Phase();
    q->Tick();
    // A change into phase 1 means that a new navigation has just been made. The server first has
    // to see it, then it confirms the room, and after the tick that notices this it sends the user
    // on to room 9.
    if (q->Busy() && q->Phase() == 1 && phase != 1) {
      ++made;
      ASSERT_TRUE(RunLoopUntil([&] { return entries() >= made; }, 10000)) << "the server never saw the entry";
      server.Send(RoomMessage(5, "Attic"));
      ASSERT_TRUE(RunLoopUntil([&] { return room->ROOMINFOid == 5; }, 10000));
      q->Tick();
      ASSERT_EQ(q->Phase(), 2);
      server.Send(RoomMessage(9, "Elsewhere"));  // the room's entry sends the user on
      ASSERT_TRUE(RunLoopUntil([&] { return room->ROOMINFOid == 9; }, 10000));
    }
    now += 200'000;
  }
  ASSERT_FALSE(q->Busy()) << "the run bounces on";
  // The first entry is not a repeat, so it is counted on top of the limit for entering again.
  EXPECT_EQ(made, size_t(1 + RoomCommandQueue::kMaxReentries));
  EXPECT_EQ(q->Skipped(), std::vector<std::string> {"Attic"});
  EXPECT_TRUE(Talk().empty()) << "the line is said nowhere";
  bool told = false;
  for (auto& l : recorder_->lines)
    told = told || (l.text == "Could not enter Attic, so nothing was done there." && l.colour == 0x0000FF);
  EXPECT_TRUE(told) << "the blue line naming the skipped room";
}

// Escape typed into the shown users window stops a run; the lists are asked for again.
TEST_F(UsersWindowTest, EscapeInTheUsersWindowStopsARun) {
  auto u = Open();
  ASSERT_TRUE(u);
  UsersPanel::RunQueue(room, {12, 15}, {"`delete 12", "`delete 15"}, {}, false, Strings::roomsDeleting());
  auto* q = UsersPanel::Queue();
  // With the timer off no line can go out while the window is being found and focused, so an empty
  // talk list below really comes from the stop.
  q->SetRunMode(fw::Timer::Mode::Off);
  ASSERT_TRUE(q->Busy());
  // Opening the window has already asked for the lists, so the pair caused by Escape is measured
  // against what was sent before it.
  const std::string before = Requests();
  XObserver x;
  std::optional<XObserver::WindowId> id;
  // The window is looked up by this process and the start of its title, because the title goes on
  // with the progress while a run is active.
  ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitleStarting(getpid(), Strings::usersrooms())).has_value(); }, 10000));
  ASSERT_TRUE(x.FocusSteadily(*id));
  ASSERT_TRUE(x.PressKey("Escape"));
  ASSERT_TRUE(RunLoopUntil([&] { return !q->Busy(); }, 10000)) << "Escape left the run going";
  EXPECT_TRUE(Talk().empty());
  EXPECT_TRUE(RunLoopUntil([&] { return Requests() == before + "ru"; }, 10000)) << Requests();
}

// Two ids but only one line: the second step finds nothing to say.
TEST_F(UsersWindowTest, QueueSkipsAMissingLineInsteadOfSayingNothing) {
  UsersPanel::RunQueue(room, {12, 15}, {"`delete 12"}, {}, false, Strings::roomsDeleting());
  RunQueueToEnd();
  EXPECT_EQ(UsersPanel::Queue()->Step(), 2) << "the step without a line still counts";
  EXPECT_EQ(Trace(), (std::vector<std::string>{"xtlk `delete 12", "rLst", "uLst"})) << "no empty talk";
}

// First a run stopped before it has said anything, then one whose connection goes away after its
// first line. Only the first can still ask for the lists, so the single pair in Requests has to
// cover both runs.
TEST_F(UsersWindowTest, QueueEndsOnALostConnectionAndOnStopNow) {
  UsersPanel::RunQueue(room, {12, 15}, {"`delete 12", "`delete 15"}, {}, false, Strings::roomsDeleting());
  auto* q = UsersPanel::Queue();
  q->StopNow();
  EXPECT_FALSE(q->Busy());
  ASSERT_TRUE(RunLoopUntil([&] { return Requests() == "ru"; }, 10000)) << "a stopped run still asks for the lists";

  UsersPanel::RunQueue(room, {12, 15}, {"`delete 12", "`delete 15"}, {}, false, Strings::roomsDeleting());
  q->Tick();
  q->Tick();
  ASSERT_TRUE(RunLoopUntil([&] { return Talk().size() == 1; }, 10000));
  room->disconnect();
  // More than the 1.5 s between lines has passed, so the second line would be due at this tick and
  // only the lost connection holds it back.
  now += 2'000'000;
  q->Tick();
  EXPECT_FALSE(q->Busy());
  EXPECT_EQ(Talk().size(), 1u);
  EXPECT_EQ(Requests(), "ru") << "nothing goes out on a lost connection";
}

// The queue must not own the room it works on. The test holds the tab's room only by a weak
// pointer, so it expires once the tab is closed, unless the queue keeps it alive.
TEST_F(UsersWindowTest, QueueOfAClosedTabEndsAndSendsNothing) {
  ScriptedServer second;
  AddTab();
  DialShownTab(second, false);
  // A logon made by hand: the user's status, room 1, the list of people in it with this user, and
  // the end of the room's data. Without all of these the tab would not count as fully logged in.
  second.Send(Message(T("uSta"), std::string(2, '\0'), kOwnId, false) + RoomMessage(1) +
              Message(T("nprs"), UserRecord(kOwnId, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
  std::weak_ptr<TheRoom> tab = w->currentroom;
  ASSERT_TRUE(RunLoopUntil([&] { auto t = tab.lock(); return t && t->fullyloggedin && t->ROOMINFOid == 1; }, 20000));
  // Marks how much the second server has received so far, so the search for talk below looks only
  // at what came after the run was started.
  const size_t before = second.Received().size();
  UsersPanel::RunQueue(tab.lock(), {12}, {"`delete 12"}, {}, false, Strings::roomsDeleting());
  ASSERT_TRUE(w->_FileCloseTab_Action());
  ASSERT_TRUE(RunLoopUntil([&] { return tab.expired(); }, 10000)) << "the queue keeps the closed tab alive";
  // A tick with the room already gone has to end the run and must not reach into it.
  UsersPanel::Queue()->Tick();
  EXPECT_FALSE(UsersPanel::QueueBusy());
  bool talked = false;
  for (auto& m : SplitMessages(second.Received(), false, before)) talked = talked || m.type == "xtlk";
  EXPECT_FALSE(talked);
}

// ------------------------------------------------------------------ pacing

TEST_F(UsersWindowTest, ABurstOfArrivalsAsksOnce5SecondsAfterTheFirst) {
  auto u = Open();
  // Opening has asked for the lists, and an unanswered request holds back the next automatic one.
  // This answer clears that, so only the 5 s delay is being measured.
  u->ListRooms(RoomsMsg({{1, 0, 1, "Lobby"}}));  // answered: no longer waiting
  const double first = now;
  // Ten changes, 0.2 s apart, end 2 s after the first. Were the delay counted from the last one,
  // nothing would be sent yet at 5 s.
  for (int i = 0; i < 10; ++i) {
    UsersPanel::NoteChange(*room);
    now += 200'000;
  }
  // The two checks stand at 4.9 s and at exactly 5 s after the first change, and the second tick
  // at 5 s must find nothing left to send.
  now = first + 4'900'000;
  UsersPanel::ClockTick();
  EXPECT_TRUE(Asked("ru"));
  now = first + 5'000'000;
  UsersPanel::ClockTick();
  UsersPanel::ClockTick();
  EXPECT_TRUE(Asked("ruru")) << "one pair for the whole burst";
  // Answered again, so that the next request depends on the 60 s since the last one and not on the
  // wait for an answer.
  u->ListRooms(RoomsMsg({{1, 0, 1, "Lobby"}}));
  now += 59'000'000;
  UsersPanel::ClockTick();
  EXPECT_TRUE(Asked("ruru"));
  now += 1'000'000;
  UsersPanel::ClockTick();
  EXPECT_TRUE(Asked("rururu")) << "60 s without a request";
}

// Sets up one request that is due and holds it back in turn by a pressed mouse button, a running
// queue and an unanswered request. The request must be kept and not dropped, and it goes out as
// soon as nothing holds it.
TEST_F(UsersWindowTest, AutomaticRequestsWaitForTheQueueTheButtonAndAnAnswer) {
  auto u = Open();
  u->ListRooms(RoomsMsg({{1, 0, 1, "Lobby"}}));
  UsersPanel::NoteChange(*room);
  now += 5'000'000;
  held = true;
  UsersPanel::ClockTick();
  EXPECT_TRUE(Asked("ru")) << "held back while a mouse button is down";
  held = false;
  UsersPanel::RunQueue(room, {12}, {"`delete 12"}, {}, false, Strings::roomsDeleting());
  UsersPanel::ClockTick();
  EXPECT_TRUE(Asked("ru")) << "held back while the queue runs";
  // Two pairs follow: the one the stopped run asks for itself, then the one that had been due
  // since the change. Together with the pair from opening that makes three.
  UsersPanel::Queue()->StopNow();  // the stopped run asks for the lists itself
  ASSERT_TRUE(RunLoopUntil([&] { return Requests() == "ruru"; }, 10000));
  UsersPanel::ClockTick();
  EXPECT_TRUE(Asked("rururu")) << "the due request goes out once nothing holds it";
  // A request the server has not answered holds the next one back for 10 s.
  u->ListRooms(RoomsMsg({{1, 0, 1, "Lobby"}}));
  // This fourth pair stays unanswered. The change noted next is due after 5 s, but at 9 s the
  // answer is still awaited, and only at 10 s does the fifth pair go out.
  UsersPanel::RequestLists(false);
  const std::string asked = "rurururu";
  ASSERT_TRUE(Asked(asked));
  UsersPanel::NoteChange(*room);
  now += 9'000'000;
  UsersPanel::ClockTick();
  EXPECT_TRUE(Asked(asked)) << "an answer younger than 10 s is awaited";
  EXPECT_FALSE(u->refreshButton()->Enabled());
  now += 1'000'000;
  UsersPanel::ClockTick();
  EXPECT_TRUE(Asked(asked + "ru"));
}

// A list gag forbids the lists to this user, so both windows drop what they show and every way of
// asking stays silent: by hand, by changing the tab and by the clock after 61 s.
TEST_F(UsersWindowTest, AListGagClearsBothWindowsAndSendsNothing) {
  int classicCleared = 0;
  // The classic window is reached only through these hooks, so the test can claim that it is open
  // and count how often it is cleared.
  UsersPanel::Classic().IsOpen = [] { return true; };
  UsersPanel::Classic().ClearLists = [&] { ++classicCleared; };
  auto u = Open();
  u->ListRooms(RoomsMsg({{1, 0, 1, "Lobby"}}));
  u->ListUsers(UsersMsg({{kOwnId, 0, 1, "Me"}}), std::nullopt);
  ASSERT_TRUE(u->HasData());
  room->SetPunishGags(kOwnId, "listgag");
  UsersPanel::ListGagChanged(*room);
  EXPECT_FALSE(u->HasData());
  EXPECT_GE(classicCleared, 1);
  UsersPanel::RequestLists(false);
  UsersPanel::ToggleTab(1);
  now += 61'000'000;
  UsersPanel::ClockTick();
  EXPECT_TRUE(Asked("ru")) << "only the opening's pair, before the gag";
  EXPECT_EQ(u->userList()->EmptyText(), Strings::listGagged());
  room->SetPunishGags(kOwnId, "");
  UsersPanel::ListGagChanged(*room);
  EXPECT_TRUE(Asked("ruru")) << "lifted: asked at once";
}

// ToggleTab has three results: it opens the window on a tab, switches an open window to it, or
// closes the window if that tab is already shown. ToggleWindow only opens and closes, and keeps
// the last tab.
TEST_F(UsersWindowTest, TogglesAndTheRememberedTab) {
  auto u = Open(1);
  EXPECT_EQ(u->CurrentTab(), 1);
  EXPECT_TRUE(UsersPanel::ToggleTab(0));
  EXPECT_EQ(u->CurrentTab(), 0) << "open on the other tab: switched";
  EXPECT_TRUE(UsersPanel::ToggleTab(0));
  EXPECT_TRUE(u->IsClosed()) << "open on that tab: closed";
  EXPECT_FALSE(UsersPanel::OpenMark());
  EXPECT_FALSE(UsersPanel::ClockRunning());
  UsersPanel::ShowOn(1);
  UsersPanel::ToggleWindow();
  EXPECT_FALSE(UsersPanel::NewWindow());
  UsersPanel::ToggleWindow();
  ASSERT_TRUE(UsersPanel::NewWindow());
  EXPECT_EQ(UsersPanel::NewWindow()->CurrentTab(), 1) << "reopened on the tab it was closed on";
  UsersPanel::NewWindow()->Close();

  // Takes the current room away to try both commands without one, and puts it back at the end, as
  // the window still belongs to a tab with that room.
  const auto shown = w->currentroom;
  w->currentroom = nullptr;
  // The tab command reports that it has dealt with the call although it opens nothing, in contrast
  // to the window command below.
  EXPECT_TRUE(UsersPanel::ToggleTab(0)) << "handled without a room";
  EXPECT_FALSE(UsersPanel::NewWindow());
  UsersPanel::ToggleWindow();
  EXPECT_TRUE(UsersPanel::NewWindow()) << "the window command opens it even so";
  UsersPanel::NewWindow()->Close();
  w->currentroom = shown;
}

// The user list gives its room column 40 % of its width, at any window width; the filter
// field has no border, black on white, and Refresh is captioned in 11 points.
TEST_F(UsersWindowTest, TheRoomColumnTakesFortyPercentAndTheFieldAndButtonAreStyled) {
  auto u = Open(0);
  ASSERT_TRUE(u);
  auto l = u->userList();
  // The share is a whole percentage, rounded down, which is why 1 percent either way is accepted.
  // The lower bound of 1 avoids dividing by zero while the columns have no width yet.
  const auto share = [&] { return l->ColumnWidth(2) * 100 / std::max<int64_t>(1, l->ColumnWidth(0) + l->ColumnWidth(1) + l->ColumnWidth(2)); };
  EXPECT_TRUE(RunLoopUntil([&] { return std::abs(share() - 40) <= 1; }, 5000)) << share() << " %";
  u->SetWidth(u->Width() + 200);
  // The width of at least 500 makes sure that the new layout has been made: the old one has the
  // same share and would pass at once.
  EXPECT_TRUE(RunLoopUntil([&] { return l->Width() >= 500 && std::abs(share() - 40) <= 1; }, 5000)) << share() << " %";
  EXPECT_FALSE(u->filter()->HasBorder());
  EXPECT_EQ(u->refreshButton()->CaptionSize(), 11);
  u->Close();
}

// The filter field by the keys on the shown window: typing narrows the user list, Down
// moves to the list and selects its first row, Escape empties the field; the clear button
// is only background while the field is empty, draws its cross once there is text, and a
// click on it empties the field and leaves the focus there.
TEST_F(UsersWindowTest, TheFilterFieldTakesItsKeysAndTheClearButtonEmptiesIt) {
  auto u = Open(0);
  ASSERT_TRUE(u);
  // Three users chosen for the filters below: "gu" finds Guest and Gust in spite of the capital
  // letter, and "me" finds only Me.
  u->ListUsers(UsersMsg({{kOwnId, 0, 1, "Me"}, {40, 0, 1, "Guest"}, {41, 0, 1, "Gust"}}), std::nullopt);
  XObserver x;
  std::optional<XObserver::WindowId> id;
  ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitleStarting(getpid(), Strings::usersrooms())).has_value(); }, 10000));
  ASSERT_TRUE(x.FocusSteadily(*id));
  std::optional<XObserver::Image> shot;
  ASSERT_TRUE(RunLoopUntil([&] { return (shot = x.Grab(*id)).has_value(); }, 10000));
  // The grabbed picture may begin with a menu bar, while the positions of controls count from the
  // content. The difference in height is the offset to add to each y.
  const int top = shot->height - int(u->Height());  // a menu bar above the content
  ASSERT_GE(top, 0);
  // The button is 24 x 22 pixels at 308, 32, so its centre is 12 further right and 11 further
  // down. A single colour over that whole area means that no cross is drawn.
  const int cx = 308 + 12, cy = top + 32 + 11;  // the clear button's centre
  EXPECT_TRUE(shot->Uniform(308, top + 32, 24, 22)) << "an empty field shows no cross";

  // A point inside the filter field: it starts at x = 8 and y = 32 and is 22 high, so its middle
  // lies at y = 43.
  ASSERT_TRUE(x.Click(*id, 40, top + 43));
  ASSERT_TRUE(RunLoopUntil([&] { return u->filter()->HasFocus(); }, 10000));
  ASSERT_TRUE(x.TypeText("gu"));
  ASSERT_TRUE(RunLoopUntil([&] { return u->userList()->FilterText() == "gu"; }, 10000)) << u->userList()->FilterText();
  EXPECT_EQ(u->userList()->RowCount(), 2);
  EXPECT_TRUE(RunLoopUntil([&] {
    // Here now is the grabbed picture and hides the test clock of the same name.
    auto now = x.Grab(*id);
    return now && !now->Uniform(308, top + 32, 24, 22);
  }, 10000)) << "no cross with text in the field";

  // Clears the selection first, so that row 0 can only have been selected by the Down key.
  u->userList()->SetSelectedIndex(-1);
  ASSERT_TRUE(x.PressKey("Down"));
  ASSERT_TRUE(RunLoopUntil([&] { return u->userList()->HasFocus(); }, 10000)) << "Down left the focus in the field";
  EXPECT_EQ(u->userList()->SelectedIndex(), 0);

  ASSERT_TRUE(x.Click(*id, 40, top + 43));
  ASSERT_TRUE(RunLoopUntil([&] { return u->filter()->HasFocus(); }, 10000));
  ASSERT_TRUE(x.PressKey("Escape"));
  ASSERT_TRUE(RunLoopUntil([&] { return u->filter()->Text().empty(); }, 10000)) << u->filter()->Text();
  EXPECT_EQ(u->userList()->RowCount(), 3);
  EXPECT_TRUE(u->filter()->HasFocus());

  ASSERT_TRUE(x.TypeText("me"));
  ASSERT_TRUE(RunLoopUntil([&] { return u->userList()->FilterText() == "me"; }, 10000));
  EXPECT_EQ(u->userList()->RowCount(), 1);
  // The button takes the click without taking the focus from the field, so the user can go on
  // typing at once.
  ASSERT_TRUE(x.Click(*id, cx, cy));
  ASSERT_TRUE(RunLoopUntil([&] { return u->filter()->Text().empty(); }, 10000)) << u->filter()->Text();
  EXPECT_EQ(u->userList()->RowCount(), 3);
  EXPECT_TRUE(u->filter()->HasFocus());
  u->Close();
}

// The frame: made invisible at 340 x 380; grown by 100 x 100 each control keeps its
// distance to the edges it is locked to; it cannot be made smaller than 300 x 220.
TEST_F(UsersWindowTest, ControlsFollowTheirLockedEdgesAndTheFrameKeepsItsMinimum) {
  // Made directly and not opened, which shows the values the window starts with before any stored
  // size or tab is applied to it.
  auto made = std::make_shared<UsersRooms>();
  EXPECT_FALSE(made->Visible());
  EXPECT_EQ(made->Width(), 340);
  EXPECT_EQ(made->Height(), 380);
  EXPECT_EQ(made->Title(), "Users & Rooms");
  EXPECT_TRUE(made->userList()->Visible());
  EXPECT_FALSE(made->roomList()->Visible());
  EXPECT_FALSE(made->showhidden()->Visible());
  made.reset();

  auto u = Open(0);
  ASSERT_TRUE(u);
  struct Case {
    fw::Control* control;
    int64_t left, top, width, height;  // after growing by 100 x 100
  };
  // A control locked to both sides grows, one locked to a single side moves or stays. The filter
  // goes from 296 to 396 wide, and the clear button from x = 308 to 408. The lists end 38 above
  // the bottom edge: 480 - 60 - 38 = 382. The tab header reaches one pixel past each side, so it
  // starts at -1 and is 442 wide.
  const Case cases[] = {
      {u->TabHeader().get(), -1, 0, 442, 26},     {u->filter().get(), 8, 32, 396, 22},
      {u->clearFilter().get(), 408, 32, 24, 22},  {u->userList().get(), 0, 60, 440, 382},
      {u->roomList().get(), 0, 60, 440, 382},     {u->refreshButton().get(), 8, 450, 80, 22},
      {u->showhidden().get(), 312, 451, 120, 20},
  };
  u->Resize(440, 480);
  ASSERT_TRUE(RunLoopUntil([&] { return u->Width() == 440 && u->Height() == 480; }, 10000));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->Name());
    EXPECT_TRUE(RunLoopUntil([&] {
      return c.control->Left() == c.left && c.control->Top() == c.top && c.control->Width() == c.width &&
             c.control->Height() == c.height;
    }, 5000)) << c.control->Left() << "," << c.control->Top() << " " << c.control->Width() << " x "
               << c.control->Height();
  }
  // Asks for less than the minimum. The wait is only for the size to change at all, and the two
  // checks then show where it stopped.
  u->Resize(100, 100);
  ASSERT_TRUE(RunLoopUntil([&] { return u->Width() < 440; }, 10000));
  EXPECT_EQ(u->Width(), 300);
  EXPECT_EQ(u->Height(), 220);
  u->Close();
}

// Opened at a size stored from an earlier session, larger or smaller than the one it is
// made at, the window lays out its controls for that size by their locked edges.
TEST_F(UsersWindowTest, OpenedAtAStoredSizeTheControlsFollowTheirLockedEdges) {
  struct Place {
    const char* control;
    int64_t left, top, width, height;
  };
  // The same margins hold at both sizes: the filter is 44 narrower than the window, 480 - 44 = 436
  // and 300 - 44 = 256, and the lists are 98 lower, 440 - 98 = 342 and 260 - 98 = 162.
  struct Case {
    int64_t width, height;
    std::vector<Place> places;
  };
  const Case cases[] = {
      {480, 440, {{"TabHeader", -1, 0, 482, 26}, {"filter", 8, 32, 436, 22}, {"clearFilter", 448, 32, 24, 22},
                  {"userList", 0, 60, 480, 342}, {"roomList", 0, 60, 480, 342}, {"refreshButton", 8, 410, 80, 22},
                  {"showhidden", 352, 411, 120, 20}}},
      {300, 260, {{"TabHeader", -1, 0, 302, 26}, {"filter", 8, 32, 256, 22}, {"clearFilter", 268, 32, 24, 22},
                  {"userList", 0, 60, 300, 162}, {"roomList", 0, 60, 300, 162}, {"refreshButton", 8, 230, 80, 22},
                  {"showhidden", 172, 231, 120, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // The last two values are the height and then the width, the reverse of the order used in the
    // table.
    Pref::usersXY = {80, 90, c.height, c.width};
    auto u = Open(0);
    ASSERT_TRUE(u);
    EXPECT_TRUE(RunLoopUntil([&] { return u->Width() == c.width && u->Height() == c.height; }, 10000))
        << u->Width() << " x " << u->Height();
    for (const Place& p : c.places) {
      SCOPED_TRACE(p.control);
      auto control = u->ControlByName(p.control);
      ASSERT_TRUE(control);
      EXPECT_TRUE(RunLoopUntil([&] {
        return control->Left() == p.left && control->Top() == p.top && control->Width() == p.width &&
               control->Height() == p.height;
      }, 5000)) << control->Left() << "," << control->Top() << " " << control->Width() << " x " << control->Height();
    }
    // The window reads its stored size when it opens, so it has to be closed completely before the
    // next case stores another.
    u->Close();
    fw::DoEvents(20);
  }
}

// One unreadable picture among the interface graphics: the window opens with what was
// kept before it; the buttons and the state icons are each kept as a group, so a group
// with an unreadable member shows none of its pictures.
TEST_F(UsersWindowTest, AnUnreadableIconKeepsTheIconsMadeBeforeIt) {
  namespace fs = std::filesystem;
  struct Case {
    const char* file;
    bool pinGag, buttons, stateIcons;
  };
  // The pictures are loaded group by group, and a failure ends the loading. A bad button picture
  // therefore costs the buttons and the state icons after them, while a bad state icon leaves the
  // buttons in place. The pin picture comes before both.
  const Case cases[] = {
      {"tab-whisper.png", true, false, false},
      {"goto.png", true, false, false},
      {"locked.png", true, true, false},
      {"open.png", true, true, false},
  };
  const fw::FolderItem shipped = Globals::App.ResourceFiles;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Works on a copy, as one file is going to be overwritten. The process id in its name keeps
    // test programs running side by side out of each other's folder.
    const fs::path copy = fs::temp_directory_path() / ("kc-icons-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(shipped.NativePath(), copy, fs::copy_options::recursive);
    std::ofstream(copy / c.file, std::ios::binary | std::ios::trunc) << "not a picture";
    Globals::App.ResourceFiles = fw::FolderItem(copy.string());
    auto u = Open(0);
    ASSERT_TRUE(u);
    EXPECT_TRUE(u->wizface && u->memberface) << "the faces";
    EXPECT_EQ(bool(u->pingag), c.pinGag);
    EXPECT_EQ(bool(u->talkPic), c.buttons);
    EXPECT_EQ(bool(u->gotoPic), c.buttons);
    EXPECT_EQ(bool(u->goto2PicDim), c.buttons);
    EXPECT_EQ(bool(u->lockedIcon), c.stateIcons);
    EXPECT_EQ(bool(u->lockableIcon), c.stateIcons);
    EXPECT_EQ(bool(u->openIcon), c.stateIcons);
    u->Close();
    // Waits until the window is gone before the resources are switched back and the copy is
    // removed. The next case then loads its icons anew and does not meet the old window.
    ASSERT_TRUE(RunLoopUntil([] { return !UsersPanel::NewWindow(); }, 5000));
    Globals::App.ResourceFiles = shipped;
    fs::remove_all(copy);
  }
}

// The resting buttons and the prop-gag face are the pictures greyed as the picture model
// greys any picture (saturation 0), the buttons then at 30 % of their opacity.
TEST_F(UsersWindowTest, RestingButtonsAndThePropGagFaceAreGreyedByThePictureModel) {
  // Each grey picture is compared pixel by pixel with one greyed here from its lit partner. The
  // colours must be those of the model, and the alpha must be that of the lit picture times the
  // opacity.
  auto u = Open(0);
  ASSERT_TRUE(u);
  struct Case {
    const char* name;
    std::shared_ptr<fw::Picture> lit, grey;
    double opacity;
  };
  const Case cases[] = {
      {"talk", u->talkPic, u->talkPicDim, 0.3},
      {"go", u->gotoPic, u->gotoPicDim, 0.3},
      {"room go", u->goto2Pic, u->goto2PicDim, 0.3},
      {"prop-gag face", u->godface, u->propgagface, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.lit && c.grey);
    auto model = MyPictureFunctions::BakeColorAdjustMac(MyPicture::New(c.lit, GdiPlus::Format32bppARGB), 0, 1, 0, 0);
    ASSERT_TRUE(model);
    auto want = model->RBPicture(true);
    ASSERT_EQ(want->Width(), c.grey->Width());
    ASSERT_EQ(want->Height(), c.grey->Height());
    const uint32_t* w = want->Pixels();
    const uint32_t* g = c.grey->Pixels();
    const uint32_t* l = c.lit->Pixels();
    int64_t coloured = 0, wrong = 0;
    for (int64_t i = 0, n = want->Width() * want->Height(); i < n; ++i) {
      // Fully transparent pixels are left out, as their colour is not visible and may differ.
      if ((l[i] >> 24) == 0) continue;
      const uint32_t r = (l[i] >> 16) & 255, gr = (l[i] >> 8) & 255, b = l[i] & 255;
      if (r != gr || gr != b) ++coloured;
      // Colour and alpha are checked apart, because the model leaves the opacity to the window. At
      // 0.3 a lit alpha of 200 must become 60, rounded to the nearest whole number.
      if ((g[i] & 0xFFFFFF) != (w[i] & 0xFFFFFF) ||
          (g[i] >> 24) != uint32_t(std::lround(double(l[i] >> 24) * c.opacity)))
        ++wrong;
    }
    // Without this a lit picture that was grey from the start would pass and prove nothing.
    EXPECT_GT(coloured, 0) << "the lit picture has colours to grey";
    EXPECT_EQ(wrong, 0);
  }
  u->Close();
}

// ------------------------------------------------------------------ the window

TEST_F(UsersWindowTest, FillsCaptionsFilterAndHiddenEntries) {
  Pref::showHiddenUsers = false;
  auto u = Open();
  // 40 users with the ids 100 to 139. The first two carry the hidden flag 0x200, and the rooms go
  // round in threes: 1, 7 and 77, the last of which is missing from the room list on purpose.
  std::vector<UsersLists::Entry> users;
  for (int i = 0; i < 40; ++i)
    users.push_back({100 + i, i < 2 ? 0x200 : 0, i % 3 == 0 ? 1 : i % 3 == 1 ? 7 : 77, "User" + std::to_string(i)});
  const auto rooms = RoomsMsg({{1, 0, 3, "Lobby"}, {7, 0x20, 1, "Secret"}});
  u->ListRooms(rooms);
  u->ListUsers(UsersMsg(users), rooms);
  EXPECT_EQ(u->TabCaptions(), (std::vector<std::string>{"Users (38/40)", "Rooms (2)"}));
  // User0 and User1 are hidden, so by name User10 comes first. Its id is 100 + 10, and as 10 % 3
  // is 1 it is in room 7.
  auto row = u->userList()->RowAt(0);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->Cell(1), "User10") << "sorted by name";
  EXPECT_EQ(row->Tag.IntegerValue(), 110);
  EXPECT_EQ(row->Cell(2), "Secret") << "a hidden room still names its users' room";
  bool hiddenText = false;
  for (int64_t i = 0; i < u->userList()->RowCount(); ++i) hiddenText = hiddenText || u->userList()->RowAt(i)->Cell(2) == "(hidden)";
  EXPECT_TRUE(hiddenText) << "room 77 is in no list";
  EXPECT_EQ(u->AllRoomIds(), (std::vector<int64_t>{1, 7}));

  // "User1" fits User1 and User10 to User19, which are 11 names, and one of them is hidden.
  u->filter()->SetText("User1");
  EXPECT_EQ(u->TabCaptions()[0], "Users (10/40)") << "User10 to User19; User1 is hidden";
  // Each tab has a filter text of its own in the one shared field. Changing the tab stores the
  // text of the tab being left and brings back that of the other.
  u->TabHeader_SelectionChanged(1);
  EXPECT_EQ(u->filter()->Text(), "") << "the rooms keep their own filter";
  EXPECT_TRUE(u->roomList()->Visible());
  u->filter()->SetText("sec");
  EXPECT_EQ(u->TabCaptions()[1], "Rooms (1/2)");
  u->TabHeader_SelectionChanged(0);
  EXPECT_EQ(u->filter()->Text(), "User1");
  EXPECT_EQ(u->userList()->FilterText(), "User1");

  // The box for hidden users belongs to operators. It appears only when the window compares itself
  // with the user's status, so SyncOperator has to be called after changing the field.
  room->currentUserStatus = 1;
  u->SyncOperator();
  EXPECT_TRUE(u->showhidden()->Visible());
  // Setting the value does not stand for a click, so the action is called by hand to store the
  // setting and fill the list again.
  u->showhidden()->SetValue(true);
  u->showhidden_Action();
  EXPECT_TRUE(Pref::showHiddenUsers);
  u->filter()->SetText("");
  EXPECT_EQ(u->TabCaptions()[0], "Users (40)");
  // With hidden users shown, the two that carry the flag are drawn dimmed so that they can be told
  // from the others.
  int dimmed = 0;
  for (int64_t i = 0; i < u->userList()->RowCount(); ++i) dimmed += u->userList()->RowAt(i)->Dimmed ? 1 : 0;
  EXPECT_EQ(dimmed, 2);

  u->ListRooms(RoomsMsg({}, 0));
  EXPECT_EQ(u->roomList()->RowCount(), 0) << "count 0 empties the list";
  // No room list is passed this time and the stored one was emptied just before, so the name of
  // room 1 has to come from the room the user is in.
  u->ListUsers(UsersMsg({{1, 0, 1, "A"}, {2, 0, 1, "B"}}, 9), std::nullopt);
  EXPECT_EQ(u->userList()->RowCount(), 2) << "a count past the end stops at the last record";
  EXPECT_EQ(u->userList()->RowAt(0)->Cell(2), "Lobby") << "the current room's name";
}

// A room listed twice names its users' room as it names the room itself, by its last record.
TEST_F(UsersWindowTest, ARoomListedTwiceNamesItsUsersRoomByItsLastRecord) {
  auto u = Open();
  ASSERT_TRUE(u);
  const auto rooms = RoomsMsg({{1, 0, 1, "Lobby"}, {7, 0, 1, "Attic"}, {7, 0, 1, "Cellar"}});
  // Passes rooms and users in one call, as when both answers have arrived. The user row and
  // RoomName must then agree on which of the two records for room 7 counts.
  UsersPanel::RoomsArrived(*room, rooms, UsersMsg({{kOwnId, 0, 1, "Me"}, {40, 0, 7, "Guest"}}));
  ASSERT_EQ(u->userList()->RowCount(), 2);
  std::string guestRoom;
  for (int64_t i = 0; i < u->userList()->RowCount(); ++i)
    if (u->userList()->RowAt(i)->Cell(1) == "Guest") guestRoom = u->userList()->RowAt(i)->Cell(2);
  EXPECT_EQ(guestRoom, "Cellar");
  EXPECT_EQ(u->RoomName(7), "Cellar");
}

TEST_F(UsersWindowTest, ButtonsTipsAndWhisper) {
  auto u = Open();
  const auto rooms = RoomsMsg({{1, 0, 2, "Lobby"}, {7, 0, 0, "Attic"}});
  u->ListRooms(rooms);
  u->ListUsers(UsersMsg({{kOwnId, 0, 1, "Me"}, {31, 0, 7, "Visitor"}}), rooms);
  // The buttons stand at the right of the name column, so their place follows from its width. The
  // go button starts at g, the whisper button lies to the left of it, and x = 10 is on the name
  // itself.
  const int64_t g = UsersRooms::GoButtonX(u->userList()->ColumnWidth(1));
  // Which row Visitor lands in depends on the sorting, so it is looked up and not assumed.
  const int64_t visitor = u->userList()->RowAt(1)->Cell(1) == "Visitor" ? 1 : 0;
  u->userList_MouseOverCell(visitor, 1, g + 5);
  EXPECT_EQ(u->TipU()->Text(), "Go to");
  EXPECT_EQ(u->userList()->Cursor(), fw::MouseCursor::FingerPointer());
  u->userList_MouseOverCell(visitor, 1, g - 10);
  EXPECT_EQ(u->TipU()->Text(), "Whisper to Visitor");
  // Off the buttons both the tip and the cursor must go back, or the ones from the button would
  // stay while the mouse is over the name.
  u->userList_MouseOverCell(visitor, 1, 10);
  EXPECT_EQ(u->TipU()->Text(), "");
  EXPECT_EQ(u->userList()->Cursor(), fw::MouseCursor::StandardArrow());

  EXPECT_TRUE(u->userList_CellClick(visitor, 1, g - 10));
  EXPECT_TRUE(room->IsWhisperTarget(31));
  EXPECT_TRUE(u->userList_CellClick(visitor, 1, g - 10));
  EXPECT_FALSE(room->IsWhisperTarget(31)) << "a second click takes the target off";

  // Visitor is in room 7 and the user in room 1, so following means one navigation to 7. The
  // request goes over a socket and is waited for.
  EXPECT_TRUE(u->userList_CellClick(visitor, 1, g + 2));
  ASSERT_TRUE(RunLoopUntil([&] { return !Trace().empty() && Trace().back() == "navR 7"; }, 10000))
      << "the go button follows the user into the room";
}

TEST_F(UsersWindowTest, OperatorSendsRoomsToTheTopFromInsideEach) {
  room->currentUserStatus = 1;
  auto u = Open(1);
  u->ListRooms(RoomsMsg({{1, 0, 1, "R1"}, {2, 0, 0, "R2"}, {3, 0, 0, "R3"}, {4, 0, 0, "R4"}, {5, 0, 0, "R5"}}));
  // Rows 3 and 4 are R4 and R5, and the context click below falls on R4, inside the selection. So
  // the menu acts on both, as its captions show with "(2)", while the id at the top is that of the
  // clicked room.
  u->roomList()->SelectRange(3, 4);
  std::vector<std::string> captions;
  // Takes the place of the menu on screen: it notes the captions and answers with the item to
  // choose, so the click returns without anyone at the mouse.
  fw::MenuItem::PopUpTestHook = [&](fw::MenuItem& menu) -> std::shared_ptr<fw::MenuItem> {
    for (int64_t i = 0; i < menu.Count(); ++i) captions.push_back(menu.ItemAt(i)->Caption());
    return menu.Child("top");
  };
  // Remembers how many messages had gone out before, so that the requests made by opening the
  // window can be cut from the trace.
  const size_t start = Sent().size();
  u->roomList_ContextClick(3);
  EXPECT_EQ(captions, (std::vector<std::string>{"Room ID: 4", "-", "Send to the Top (2)", "Send to the Bottom (2)", "-",
                                                "`duplicate (2)", "-", "`delete (2)"}));
  ASSERT_TRUE(UsersPanel::QueueBusy());
  EXPECT_EQ(u->Title(), "Users & Rooms - Moving rooms: 0 of 2");
  RunQueueToEnd();
  std::vector<std::string> trace = Trace();
  trace.erase(trace.begin(), trace.begin() + int64_t(start));
  // An uplist line acts on the room it is said in, so each room is entered first. R4 goes from
  // index 3 to 0 and R5 from index 4 to 1, both up 3, and the user is then taken back to room 1.
  EXPECT_EQ(trace, (std::vector<std::string>{"navR 4", "xtlk `uplist 3", "navR 5", "xtlk `uplist 3", "navR 1", "rLst",
                                             "uLst"}));
  EXPECT_EQ(u->Title(), "Users & Rooms");
}

TEST_F(UsersWindowTest, DeleteAsksAndSendsFromWhereTheUserIs) {
  room->currentUserStatus = 1;
  auto u = Open(1);
  u->ListRooms(RoomsMsg({{12, 0, 0, "Old"}, {15, 0, 0, "Older"}}));
  u->roomList()->SelectRange(0, 1);
  std::string asked;
  // Answers the question in place of the user. The pointer returned must be one of the dialog's
  // own buttons, here first Cancel and later the action button.
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) -> fw::MessageDialogButton* {
    asked = d.Message + " | " + d.ActionButton.Caption + " | " + d.CancelButton.Caption;
    return &d.CancelButton;
  };
  fw::MenuItem::PopUpTestHook = [](fw::MenuItem& menu) { return menu.Child("del"); };
  u->roomList_ContextClick(0);
  EXPECT_EQ(asked, "Delete these 2 rooms? | Delete | Cancel");
  EXPECT_FALSE(UsersPanel::QueueBusy()) << "cancelled: nothing";
  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.ActionButton; };
  u->roomList_ContextClick(0);
  RunQueueToEnd();
  // The first pair of requests comes from opening the window and the last from the end of the run.
  // Between them there is no navigation, because a delete line names its room by id.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"rLst", "uLst", "xtlk `delete 12", "xtlk `delete 15", "rLst", "uLst"}));
}

TEST_F(UsersWindowTest, ADropThatStartsNoRunShowsTheServerOrderAgain) {
  room->currentUserStatus = 1;
  auto u = Open(1);
  u->ListRooms(RoomsMsg({{1, 0, 0, "R1"}, {2, 0, 0, "R2"}, {3, 0, 0, "R3"}}));
  u->roomList()->SelectRange(0, 0);
  // A drop may already have changed the rows on screen. When no run starts, no new list comes from
  // the server to correct them, so the window has to restore the order by itself.
  u->roomList_DragReorder(u->roomList()->SelectedRows(), 1);  // before R2: where it stands
  std::vector<std::string> names;
  for (int64_t i = 0; i < u->roomList()->RowCount(); ++i) names.push_back(u->roomList()->RowAt(i)->Cell(1));
  EXPECT_EQ(names, (std::vector<std::string>{"R1", "R2", "R3"}));
  EXPECT_FALSE(UsersPanel::QueueBusy());
}

TEST_F(UsersWindowTest, AUserRowShowsTheFaceThePinBandAndTwoBadges) {
  auto u = Open();
  // Two punishments for user 31, who also carries flag 0x100 in the list below, so a single row
  // has to show the face, the band and both badges.
  room->SetPunishGags(31, "paintgag,listgag");
  u->ListUsers(UsersMsg({{31, 0x100, 1, "Pinned"}}), std::nullopt);
  auto list = u->userList();
  const int64_t w = list->Width(), h = list->Height();
  // Paints the list into a picture in memory, so the pixels can be read without the window being
  // uncovered on the screen.
  auto pic = fw::Picture::New(w, h, 32);
  auto g = pic->Graphics();
  list->PaintAll(*g, {fw::Canvas::Area{0, 0, w, h}});
  const uint32_t* px = pic->Pixels();
  const int64_t rowTop = list->RowY(0), rowH = list->RowHeight();
  // Drops the alpha, so colours compare equal whether or not the painting filled it in.
  auto at = [&](int64_t x, int64_t y) { return px[y * w + x] & 0xFFFFFF; };
  // The face: column 0 holds pixels of more than one colour.
  std::set<uint32_t> face;
  for (int64_t y = rowTop; y < rowTop + rowH; ++y)
    for (int64_t x = 0; x < 28; ++x) face.insert(at(x, y));
  EXPECT_GT(face.size(), 3u) << "no face";
  // The pin band's red head sits in the face's top rows.
  const int64_t fx = (28 - 17) / 2, fy = rowTop + (rowH - 17) / 2;
  bool red = false;
  for (int64_t y = fy; y < fy + 11; ++y)
    for (int64_t x = fx; x < fx + 17; ++x) {
      const uint32_t c = at(x, y);
      red = red || (((c >> 16) & 255) > 180 && ((c >> 8) & 255) < 90 && (c & 255) < 90);
    }
  EXPECT_TRUE(red) << "no pin band";
  // Two badges after the name, each a copy of its sheet cell.
  auto sheet = UsersPanel::PunishPic();
  ASSERT_TRUE(sheet);
  // A small picture used only to measure the name in the font and size of the list, since the
  // badges start right after the text and their place depends on its width.
  auto probePic = fw::Picture::New(4, 4, 32);
  auto probe = probePic->Graphics();
  probe->SetTextFont("System");
  probe->SetTextSize(double(list->FontSize()));
  // The name starts 6 pixels into the second column, after the 28 of the first, and 2 pixels
  // separate it from the badges. A badge is 14 high and centred in the row.
  const int64_t x0 = 28 + 6 + int64_t(std::ceil(probe->TextWidth("Pinned"))) + 2, y0 = rowTop + (rowH - 14) / 2;
  for (int b = 0; b < 2; ++b) {
    const int64_t cell = b == 0 ? 1 : 4;
    const uint32_t* sp = sheet->Pixels();
    // The sheet has cells of 14 x 14 side by side, so the centre of cell 4 is at x = 14 * 4 + 7 =
    // 63 and y = 7. In the row the badges stand 16 apart, 14 for the picture and 2 between them.
    const uint32_t centre = sp[7 * sheet->Width() + 14 * cell + 7] & 0xFFFFFF;
    EXPECT_EQ(at(x0 + 16 * b + 7, y0 + 7), centre) << "badge " << b;
  }
}

}  // namespace
}  // namespace kc_test

namespace kc_test {
namespace {

TEST_F(UsersWindowTest, RowHeightsCountsAndTheWaitingLimit) {
  auto u = Open();
  // The row is 12 pixels higher than the font size but at least 24: size 12 gives exactly 24, 13
  // gives 25 and 30 gives 42. Zero and negative sizes also end at 24. Both lists have to follow
  // the setting.
  for (auto [size, rowH] : std::vector<std::pair<int64_t, int64_t>>{{0, 24}, {-3, 24}, {10, 24}, {12, 24}, {13, 25}, {30, 42}}) {
    Pref::usersListFontSize = size;
    UsersPanel::ApplyListFontSize();
    EXPECT_EQ(u->userList()->RowHeight(), rowH) << size;
    EXPECT_EQ(u->roomList()->RowHeight(), rowH) << size;
  }
  // The two numbers are written apart only if fewer rows are shown than exist. If the shown count
  // is equal or larger, the total stands alone.
  EXPECT_EQ(UsersRooms::CountText(3, 5), "3/5");
  EXPECT_EQ(UsersRooms::CountText(5, 5), "5");
  EXPECT_EQ(UsersRooms::CountText(6, 5), "5");
  EXPECT_EQ(UsersRooms::CountText(0, 0), "0");
  // The wait ends by the clock alone, at exactly 10,000,000 microseconds. The button does not
  // watch the clock, so it stays disabled until CheckWaiting looks at the wait and enables it
  // again.
  u->SetWaiting(true);
  now += 9'999'999;
  EXPECT_TRUE(u->Waiting());
  now += 1;
  EXPECT_FALSE(u->Waiting()) << "a wait counts for less than 10 s";
  EXPECT_FALSE(u->refreshButton()->Enabled()) << "until CheckWaiting has run";
  u->CheckWaiting();
  EXPECT_TRUE(u->refreshButton()->Enabled());
}

}  // namespace
}  // namespace kc_test
