/*
 * Follows occupants from arrival to departure: reading user records, replacing the whole list,
 * changing looks, layering, counting, wearing props and requesting missing ones. Most tests bring
 * users in through arrive, which sends a real record through ReceiveNewUser, and then act on the
 * UserInfo the room holds. Missing props take one of two routes, a queue to the server or web
 * requests counted per id. Many checks clear rects, calls or events just before the step under
 * test, so that only its effects are compared.
 */
#include "tests/room/RoomModelTestSupport.h"
#include "tests/support/TestEnv.h"

using namespace roomtest;

namespace {
class UsersTest : public RoomFixture {
protected:
  // Uses the same id in the header and the record, and returns the room's own object, which is
  // empty if the record was refused.
  std::shared_ptr<UserInfo> arrive(const UserRec& u) {
    room.ReceiveNewUser(NewUserMessage(u, u.id));
    return room.getUser(u.id);
  }
};
}  // namespace

TEST_F(UsersTest, ANewUserArrivesFromItsRecordWithTheHeaderId) {
  room.ReceiveNewUser(NewUserMessage({ 99, 120, 80, 3, 2, "Ann", { 11, 12 } }, 7));
  auto u = room.getUser(7);
  ASSERT_TRUE(u);
  // The record says 99 and the header 7; the header's id is the one the user is stored under.
  EXPECT_FALSE(room.getUser(99));
  EXPECT_EQ(u->x, 120);
  EXPECT_EQ(u->y, 80);
  EXPECT_EQ(u->face, 3);
  EXPECT_EQ(u->facecolor, 2);
  EXPECT_EQ(u->name, "Ann");
  EXPECT_EQ(u->toPropIds(), (std::vector<int64_t> { 11, 12 }));
  EXPECT_EQ(u->parentroom, &room);
  ASSERT_TRUE(u->tag);
  EXPECT_EQ(room.userLayered.size(), 1u);
  EXPECT_EQ(room.getUserByName("aNN"), u);
  // Missing props are queued for the server, newest at the front.
  EXPECT_EQ(room.Rpropids, (std::vector<int64_t> { 12, 11 }));
}

TEST_F(UsersTest, HostileCountsAndLengthsReadOnlyWhatIsThere) {
  // The last two numbers in a record override its prop count and name length, so both can disagree
  // with the data. A count of 40 is cut to the 9 slots, -3 gives none, and a name length of 200 is
  // cut to 31.
  struct Case {
    const char* what;
    UserRec rec;
    size_t props;
    size_t nameBytes;
  } cases[] = {
    { "prop count beyond the nine entries", { 1, 50, 50, 0, 0, "Bo", { 1, 2 }, 40 }, 9, 2 },
    { "negative prop count", { 2, 50, 50, 0, 0, "Bo", { 1, 2 }, -3 }, 0, 2 },
    { "name length beyond 31", { 3, 50, 50, 0, 0, std::string(31, 'n'), {}, -1, 200 }, 0, 31 },
  };
  for (auto& c : cases) {
    auto u = arrive(c.rec);
    ASSERT_TRUE(u) << c.what;
    EXPECT_EQ(u->props.size(), c.props) << c.what;
    EXPECT_EQ(u->name.size(), c.nameBytes) << c.what;
  }
  // A record cut short is not read at all.
  std::string cut = Header("nprs", 60, 8) + UserRecord({ 8, 1, 1, 0, 0, "Cut" }).substr(0, 60);
  room.ReceiveNewUser(Block(cut));
  EXPECT_FALSE(room.getUser(8));
}

TEST_F(UsersTest, AUserListReplacesTheOccupantsAndStopsAtTheRecordsPresent) {
  auto old = arrive({ 5, 10, 10, 0, 0, "Me" });
  EXPECT_EQ(room.currentUser, old);
  std::string body = UserRecord({ 5, 30, 40, 0, 0, "Me" }) + UserRecord({ 9, 50, 60, 1, 1, "Zed" });
  room.processroomusers(Block(body), 1000);  // claims far more than it holds
  ASSERT_EQ(room.user.size(), 2u);
  // User 5 is in the new list too, yet gets a new object. A pointer kept from before is detached
  // and disabled, so code has to fetch the user again after a list arrives.
  EXPECT_NE(room.currentUser, old);
  EXPECT_EQ(room.currentUser, room.getUser(5));
  EXPECT_EQ(old->parentroom, nullptr);
  EXPECT_FALSE(old->Enabled());
  EXPECT_EQ(calls.back(), "PAINTnow");
  // Replacing the list is not a departure: no leave event is raised for the users it drops.
  EXPECT_EQ(count("USERLEAVE"), 0);

  room.processroomusers(Block(""), 0);
  EXPECT_TRUE(room.user.empty());
  EXPECT_TRUE(room.userLayered.empty());
}

TEST_F(UsersTest, FaceAndColourChangesRepaintAndRaiseTheirEvent) {
  auto u = arrive({ 9, 100, 100, 1, 1, "Zed" });
  rects.clear();
  calls.clear();
  // Setting the value already held must do nothing at all, neither repaint nor raise an event.
  u->changeFace(1);  // the value it has
  u->changeColor(1);
  EXPECT_TRUE(rects.empty());
  EXPECT_TRUE(events.empty());

  u->changeFace(4);
  ASSERT_EQ(rects.size(), 1u);
  // The repainted square reaches 22 from the user's position on each side: 100 - 22 = 78 and 2 *
  // 22 = 44.
  EXPECT_EQ(rects[0], (Rect { 78, 78, 44, 44, true }));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "FACECHANGE");
  EXPECT_EQ(events[0].subject, 9);

  rects.clear();
  u->changeColor(300);  // the low byte is kept
  EXPECT_EQ(u->facecolor, 300 & 0xFF);
  // A colour change repaints two areas, and just the second one flushes, so both reach the screen
  // together.
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], (Rect { 78, 78, 44, 44, false }));
  EXPECT_TRUE(rects[1].flush);
  EXPECT_EQ(events.back().name, "COLORCHANGE");
}

TEST_F(UsersTest, LeavingAnnouncesByPreferenceAndWhisperTarget) {
  // Either the preference or being the whisper target is enough for the leaving line. The warning
  // about undelivered whispers appears where the whisper target has signed off.
  struct Case {
    bool enterleave, whisper, signedOff;
    std::vector<std::string> lines;
  } cases[] = {
    { false, false, false, {} },
    { true, false, false, { "Zed has left the room." } },
    { false, true, false, { "Zed has left the room." } },
    { false, true, true, { "Zed has signed off.", "Zed has disconnected. Whisper will not be delivered." } },
  };
  for (auto& c : cases) {
    settings.enterleave = c.enterleave;
    room.whisperTarget = [&](int64_t) { return c.whisper; };
    logLines.clear();
    events.clear();
    auto u = arrive({ 9, 100, 100, 0, 0, "Zed" });
    // The arrival is announced by the same preference.
    EXPECT_EQ(logLines, c.enterleave ? std::vector<std::string> { "Zed has entered the room." } : std::vector<std::string> {});
    logLines.clear();
    room.ROOMUserLeft(u, c.signedOff);
    EXPECT_EQ(logLines, c.lines);
    // The list was cleared before the arrival, so a single entry also shows that arriving raised
    // no event here.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "USERLEAVE");
    EXPECT_EQ(events[0].subject, 9);
    EXPECT_FALSE(room.getUser(9));
    EXPECT_EQ(u->parentroom, nullptr);
  }
}

TEST_F(UsersTest, LayeringSortsByHeightAndKeepsArrivalOrderForTies) {
  // A smaller vertical position goes further back in the order, so B at 100 comes before A and C
  // at 300, and those two stay in arrival order.
  room.autouserlayer = true;
  arrive({ 1, 10, 300, 0, 0, "A" });
  arrive({ 2, 10, 100, 0, 0, "B" });
  arrive({ 3, 10, 300, 0, 0, "C" });
  std::vector<std::string> order;
  for (auto& u : room.userLayered) order.push_back(u->name);
  EXPECT_EQ(order, (std::vector<std::string> { "B", "A", "C" }));

  room.autouserlayer = false;
  // With sorting off a newcomer goes to the end. At height 0, D would otherwise have come first.
  arrive({ 4, 10, 0, 0, 0, "D" });
  EXPECT_EQ(room.userLayered.back()->name, "D");
}

TEST_F(UsersTest, TheCountsShowOnlyForTheShownRoom) {
  std::string population;
  hooks.SetPopulation = [&](const std::string& t) { population = t; };
  room.serverusercount = 42;
  arrive({ 1, 10, 10, 0, 0, "A" });
  room.usercount();
  // The count is worked out for a room that is not shown as well, but must not overwrite the text
  // of the room on screen.
  EXPECT_EQ(population, "");
  hooks.IsShownRoom = [](const TheRoomModel&) { return true; };
  room.usercount();
  EXPECT_EQ(population, "Users: 1/42");
}

TEST_F(UsersTest, WornPropsDressRepaintAndRequestOnlyWhatChanged) {
  auto pic = fw::Picture::New(20, 10);
  // Prop 50 is in the cache beforehand and 60 is not, so the same call shows both cases: 50 is
  // worn at once, while 60 gets a place without a picture and is requested.
  auto head = cache(std::make_shared<PropInfo>(50, 0, 16, 15, PropInfo::kHead, pic));
  auto me = arrive({ 5, 100, 100, 0, 0, "Me" });
  std::vector<int64_t> ids { 50, 60 };
  rects.clear();
  room.Setprops(ids, false);
  EXPECT_EQ(room.sent.back(), "usrP 50 60");
  EXPECT_EQ(room.OwnPropIDs, ids);
  EXPECT_TRUE(me->headprop);
  EXPECT_EQ(me->props[1]->ID, 60);
  EXPECT_FALSE(me->props[1]->PROP);
  // The area matches the cached picture's size, 20 by 10. It is searched for because dressing may
  // repaint other areas as well.
  EXPECT_NE(std::find(rects.begin(), rects.end(), Rect { 95, 94, 20, 10, false }), rects.end());
  EXPECT_EQ(room.Rpropids, (std::vector<int64_t> { 60 }));

  // The same list again changes nothing but the flush.
  rects.clear();
  calls.clear();
  room.dressprops(me, true, &ids, false, true);
  EXPECT_TRUE(rects.empty());
  EXPECT_EQ(calls, (std::vector<std::string> { "flush" }));

  // Under a script lock the user's own commands are refused.
  room.lockUserProps = true;
  room.sent.clear();
  // The flag true marks the user's own command, which the lock refuses. RemoveProp below still
  // goes through, so the lock does not cover that path.
  room.Setprops({}, true);
  EXPECT_TRUE(room.sent.empty());
  me->RemoveProp(50);
  EXPECT_EQ(room.sent.back(), "usrP 60");
  EXPECT_FALSE(me->headprop);
}

TEST_F(UsersTest, WebPropRequestsStopAfterTenPerConnection) {
  std::vector<int64_t> delays;
  room.onWebRequest = [&](int64_t, int64_t d) { delays.push_back(d); };
  // The delay is the base times the request count, so 50 grows to 500 at the tenth request; the
  // eleventh and twelfth ask for nothing.
  for (int i = 0; i < 12; ++i) room.requestPWSprop(77, 50);
  ASSERT_EQ(delays.size(), 10u);
  EXPECT_EQ(delays.front(), 50);
  EXPECT_EQ(delays.back(), 500);
  // Resetting the bookkeeping starts the count afresh, so the next delay is 50 again.
  room.ResetPropBookkeeping();
  room.requestPWSprop(77, 50);
  EXPECT_EQ(delays.back(), 50);
}

// Other users bring new prop ids without end: the counts kept for the connection stay
// bounded, and an id still counted keeps its count.
TEST_F(UsersTest, WebPropRequestCountsStayBoundedOverNewIds) {
  int64_t asked = 0;
  room.onWebRequest = [&](int64_t, int64_t) { ++asked; };
  room.requestPWSprop(1, 50);
  room.requestPWSprop(1, 50);
  // The ids run to twice the limit, so older counts have to make way. Two requests for id 1 plus
  // one for each later id make exactly twice the limit, which shows that a full table refuses no
  // request.
  for (int64_t id = 2; id < int64_t(TheRoomModel::kMaxCountedProps) * 2; ++id) {
    room.requestPWSprop(id, 50);
    ASSERT_LE(room.alreadyDL.size(), TheRoomModel::kMaxCountedProps) << "after id " << id;
  }
  EXPECT_EQ(asked, int64_t(TheRoomModel::kMaxCountedProps) * 2);
  const int64_t last = int64_t(TheRoomModel::kMaxCountedProps) * 2 - 1;
  room.requestPWSprop(last, 50);
  // A count of 2 shows that the entry survived; had it been dropped, the second request would have
  // started again at 1.
  EXPECT_EQ(room.alreadyDL[last], 2);
}

TEST_F(UsersTest, AListWithoutTheOwnRecordLeavesNoStaleOwnOccupant) {
  arrive({ 5, 10, 10, 0, 0, "Me" });
  // The list does not contain user 5, so currentUser must become empty instead of pointing at the
  // detached object. setpos then has to cope with having no user.
  room.processroomusers(Block(UserRecord({ 9, 50, 60, 1, 1, "Zed" })), 1);
  EXPECT_FALSE(room.currentUser);
  room.setpos(100, 100, true, false, false);  // nothing to move, nothing sent
  EXPECT_TRUE(room.sent.empty());
}

TEST_F(UsersTest, QueuedPropRequestsLeaveOnePerTickInTheirOrder) {
  settings.proprequestdelay = 5;
  std::vector<int64_t> ids { 31, 32, 33 };
  room.RequestProp(&ids);
  room.RequestProp(&ids);  // waiting already: not queued twice
  // New ids go in at the front and the sender takes from the back, so the reversed queue still
  // sends 31 first.
  EXPECT_EQ(room.Rpropids, (std::vector<int64_t> { 33, 32, 31 }));
  // The timer stops itself once the queue is empty, so waiting for it to be disabled waits for all
  // three messages.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !room.PropRequester.Enabled(); }, 10000));
  EXPECT_EQ(room.sent, (std::vector<std::string> { "qAst 31", "qAst 32", "qAst 33" }));
}
