/*
 * Checks how occupants move: the user's own moves through `setpos`, moves from the server that may
 * glide, and drags that wait for the server's answer. Glides are computed from `clock`, which the
 * tests advance by hand in microseconds, so positions along the way are exact. The last test
 * instead runs the real loop until a timer fires.
 */
#include "tests/room/RoomModelTestSupport.h"
#include "tests/support/TestEnv.h"

using namespace roomtest;

namespace {
class MovementTest : public RoomFixture {
protected:
  std::shared_ptr<UserInfo> me, other;
  void SetUp() override {
    RoomFixture::SetUp();
    room.ReceiveNewUser(NewUserMessage({ 5, 100, 100, 0, 0, "Me" }, 5));
    room.ReceiveNewUser(NewUserMessage({ 9, 100, 100, 0, 0, "Zed" }, 9));
    me = room.getUser(5);
    other = room.getUser(9);
    // Drops what the two arrivals recorded, so that the tests count from zero.
    events.clear();
    room.sent.clear();
  }
  std::shared_ptr<DoorInfo> spot(int64_t type, int64_t flags, int64_t l, int64_t t, int64_t r, int64_t b) {
    auto d = std::make_shared<DoorInfo>();
    d->type = type;
    d->flags = flags;
    d->parentroom = &room;
    // The four corners of a rectangle as x, y pairs after the placeholder; `doorPrep` needs them
    // in place to work out the spot's area.
    d->Points = { 0, l, t, r, t, r, b, l, b };
    d->doorPrep();
    room.door.push_back(d);
    return d;
  }
  int moves() const { return count("USERMOVE"); }
};
}  // namespace

TEST_F(MovementTest, OwnMovesStayInsideTheRoomAndKeepItsRules) {
  struct Case {
    int64_t x, y, ex, ey;
  } cases[] = { { 5, 5, 22, 22 }, { 700, 470, 618, 458 } };
  // Positions too near an edge are pulled inside: 5 becomes 22, 700 becomes 618 and 470 becomes
  // 458.
  for (auto& c : cases) {
    room.setpos(c.x, c.y, true, false, false);
    EXPECT_EQ(me->x, c.ex);
    EXPECT_EQ(me->y, c.ey);
  }
  EXPECT_EQ(room.sent.back(), "uLoc 618 458");
  room.sent.clear();
  events.clear();
  room.setpos(618, 458, true, false, false);  // where it stands
  EXPECT_TRUE(room.sent.empty());
  EXPECT_EQ(moves(), 0);

  spot(0, DoorInfo::kDontMoveHere, 300, 300, 350, 350);
  room.setpos(310, 310, true, false, false);
  EXPECT_EQ(me->x, 618);
  room.setpos(310, 310, true, true, false);  // the scripts may
  EXPECT_EQ(me->x, 310);

  // Once the room has a navigation area, a move must end inside one: 50, 50 is accepted and 200,
  // 200 leaves the user at 50.
  spot(DoorInfo::kNavArea, 0, 0, 0, 100, 100);
  room.setpos(50, 50, false, false, false);
  EXPECT_TRUE(room.withinNav);
  room.setpos(200, 200, false, false, false);  // outside every navigation area now
  EXPECT_EQ(me->x, 50);
}

TEST_F(MovementTest, ServerMovesGlideWhenQuickAndShort) {
  // A glide lasts as long as the gap since the previous move, 100000 for the first case, but at
  // least 40000, as the 10000 gap shows. A gap of 500000 is too long to glide, and the distance
  // limit of 300 pixels is inclusive.
  struct Case {
    const char* what;
    double gapUs;
    int64_t dx;
    bool glides;
    double durUs;
  } cases[] = {
    { "quick short move", 100000, 200, true, 100000 }, { "slow move", 500000, 200, false, 0 },
    { "301 pixels", 100000, 301, false, 0 },           { "300 pixels", 100000, 300, true, 100000 },
    { "10 ms apart", 10000, 20, true, 40000 },
  };
  for (auto& c : cases) {
    other->glideActive = false;
    other->x = 100;
    other->lastNetMoveUs = clock;
    clock += c.gapUs;
    room.ReceiveNetMove(other, 100 + c.dx, 100);
    EXPECT_EQ(other->glideActive, c.glides) << c.what;
    if (c.glides) {
      EXPECT_EQ(other->glideDurUs, c.durUs) << c.what;
      // The position does not change when the glide starts; `GlideTick` moves it from there.
      EXPECT_EQ(other->x, 100) << c.what;
    } else {
      EXPECT_EQ(other->x, 100 + c.dx) << c.what;
    }
  }
  // The user's own figure jumps even when the move is quick and short.
  me->lastNetMoveUs = clock;
  clock += 50000;
  room.ReceiveNetMove(me, me->x + 10, me->y);
  EXPECT_FALSE(me->glideActive);
  settings.glideNetMoves = false;
  other->lastNetMoveUs = clock;
  // 50000 and 10 pixels would qualify for a glide, so the setting alone prevents it.
  clock += 50000;
  room.ReceiveNetMove(other, other->x + 10, other->y);
  EXPECT_FALSE(other->glideActive);
}

TEST_F(MovementTest, AGlideRunsOnTheClockAndEndsWithOneMove) {
  other->lastNetMoveUs = clock;
  clock += 100000;
  room.ReceiveNetMove(other, 300, 100);
  ASSERT_TRUE(room.mGlideTimer);
  EXPECT_TRUE(room.mGlideTimer->Enabled());
  events.clear();
  // The glide covers 200 pixels in 100000, so 50000 gives x 200 and 99000 gives 298. `USERMOVE` is
  // raised once, on arrival.
  clock += 50000;  // half way
  room.GlideTick();
  EXPECT_EQ(other->x, 200);
  EXPECT_EQ(moves(), 0);
  clock += 49000;
  room.GlideTick();
  EXPECT_EQ(other->x, 298);
  clock += 1000;
  room.GlideTick();
  EXPECT_EQ(other->x, 300);
  EXPECT_FALSE(other->glideActive);
  EXPECT_EQ(moves(), 1);
  EXPECT_EQ(events.back().subject, 9);
  // The tick that finds nobody gliding turns the timer off.
  room.GlideTick();
  EXPECT_FALSE(room.mGlideTimer->Enabled());
}

TEST_F(MovementTest, ADraggedOccupantMovesFromWhereTheDragBeganOrGoesBack) {
  room.AwaitUserDrag(other);
  other->x = 400;  // dragged on screen
  // The server's answer ends the wait, so the fallback no longer applies.
  room.ROOMUserMove(other, 150, 120);
  EXPECT_EQ(room.mUserDragAwaitId, 0);
  EXPECT_EQ(other->x, 150);

  room.AwaitUserDrag(other);
  other->x = 500;
  // No answer came, so the figure returns to 150, where this second drag began, and not to the 500
  // it was dragged to.
  room.UserDragFallback();
  EXPECT_EQ(other->x, 150);
  EXPECT_EQ(room.mUserDragAwaitId, 0);
}

TEST_F(MovementTest, TheDragPutBackComesByItselfAfterTwoSeconds) {
  room.AwaitUserDrag(other);
  int64_t from = other->x;
  other->x = 600;
  // The wait ends through the room's own timer, without a call to `UserDragFallback` here; the
  // limit of 10000 leaves room for a slow machine.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return room.mUserDragAwaitId == 0; }, 10000));
  EXPECT_EQ(other->x, from);
}
