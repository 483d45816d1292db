// Moves of another occupant as the server reports them, in a real session with the script
// host installed as the program installs it: a quick short move glides on the room's clock
// and runs the room's USERMOVE handler once, when it ends; a slow, long or unglided move
// jumps at once. The clock is the test's, so the glide's steps do not depend on the machine.
#include "tests/host/ScriptSessionTest.h"

#include "core/GlobalsHelpers.h"
#include "room/dispatch/RoomDescription.h"

using namespace kc_test;

namespace room_glide {

constexpr int32_t kOwn = 5, kBob = 9;

std::string RoomMessage() {
  RoomDescription d;
  d.id = 86;
  d.name = "Lobby";
  RoomDescription::Spot watcher;
  watcher.id = 1;
  watcher.Points = {0, 0, 0, 10, 0, 10, 10, 0, 10};
  watcher.script = "ON USERMOVE { \"moved\" SAY }";
  d.spots = {watcher};
  auto m = fw::MemoryBlock::FromString(d.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

std::string Move(int64_t x, int64_t y) { return Message(T("uLoc"), Shorts(false, {y, x}), kBob, false); }

class RoomGlideWire : public ScriptSessionTest {
protected:
  double now = 1e9;
  void SetUp() override {
    ScriptSessionTest::SetUp();
    RoomModelHooks::Current().Microseconds = [this] { return now; };
  }
  void TearDown() override {
    Globals::glideNetMoves = true;
    ScriptSessionTest::TearDown();
  }
  // The USERMOVE events the room's handler told the server of.
  static int moved(ScriptedServer& server) {
    return count(server.Received(), Message(T("talk"), std::string("moved") + '\0', kOwn, false));
  }
};

TEST_F(RoomGlideWire, AQuickShortMoveGlidesAndEndsWithOneMoveEvent) {
  struct Case {
    const char* what;
    bool glideOn;
    int64_t toX;
    double gapUs;  // after the first move
    bool glides;
  };
  const Case cases[] = {
      {"200 pixels 100 ms after the last move", true, 300, 100000, true},
      {"exactly 300 pixels", true, 400, 100000, true},
      {"301 pixels", true, 401, 100000, false},
      {"500 ms after the last move", true, 300, 500000, false},
      {"with gliding switched off", false, 300, 100000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Globals::glideNetMoves = c.glideOn;
    ScriptedServer server;
    TheRoom session;
    tabs->rooms = {&session};
    connect(session, server, false);
    server.Send(Message(T("uSta"), std::string(2, '\0'), kOwn, false) + RoomMessage() +
                Message(T("rprs"), UserRecord(false, kBob, "Bob", 50, 60), 1, false) +
                Message(T("nprs"), UserRecord(false, kOwn, "Me", 200, 150), kOwn, false) +
                Message(T("endr"), "", 0, false));
    ASSERT_TRUE(RunLoopUntil([&] { return session.fullyloggedin && session.getUser(kBob); }, 20000));
    auto bob = session.getUser(kBob);

    // The first move of Bob jumps: there was none before it.
    server.Send(Move(100, 60));
    ASSERT_TRUE(RunLoopUntil([&] { return moved(server) == 1; }, 20000));
    EXPECT_EQ(bob->x, 100);

    now += c.gapUs;
    server.Send(Move(c.toX, 60));
    if (!c.glides) {
      ASSERT_TRUE(RunLoopUntil([&] { return moved(server) == 2; }, 20000));
      EXPECT_EQ(bob->x, c.toX);
      EXPECT_FALSE(bob->glideActive);
      session.Destroy();
      continue;
    }
    // It glides over the gap, 100 ms here: half of it on, Bob stands half-way and no
    // USERMOVE has run for this move yet.
    ASSERT_TRUE(RunLoopUntil([&] { return bob->glideActive; }, 20000));
    EXPECT_EQ(bob->x, 100);
    now += 50000;
    const int64_t halfway = 100 + (c.toX - 100) / 2;
    ASSERT_TRUE(RunLoopUntil([&] { return bob->x == halfway; }, 20000));
    EXPECT_EQ(moved(server), 1);
    now += 50000;
    ASSERT_TRUE(RunLoopUntil([&] { return !bob->glideActive; }, 20000));
    EXPECT_EQ(bob->x, c.toX);
    EXPECT_EQ(bob->y, 60);
    ASSERT_TRUE(RunLoopUntil([&] { return moved(server) == 2; }, 20000));
    session.Destroy();
  }
}

}  // namespace room_glide
