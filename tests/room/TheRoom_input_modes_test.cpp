// The operator and painting modes' finer rules: when a right-button press starts the
// avatar's move, the Room Info beep, the layout grid's snap, the spot's drag events and
// the live sends of a right-button move, each on its rate.
#include "tests/room/RoomInputTestSupport.h"

namespace kc_test {
namespace {

TEST_F(RoomInputTest, ARightButtonPressStartsTheMoveOnlyWhereItMay) {
  auto spot = addSpot(4, 400, 300, 30);
  struct Case {
    const char* name;
    bool authoring, dragImages;
    int64_t spotFlags;
    int64_t x, y;
    bool moves;
  } cases[] = {
      {"the floor", false, false, 0, 50, 50, true},
      {"a spot that forbids the walk", false, false, DoorInfo::kDontMoveHere, 400, 300, false},
      {"authoring", true, false, 0, 50, 50, false},
      {"dragging pictures", false, true, 0, 50, 50, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view.authoring = c.authoring;
    view.dragImages = c.dragImages;
    spot->flags = c.spotFlags;
    in->blegging = false;
    in->contextual = true;
    session->currentUser->x = session->currentUser->y = 100;  // the last press walked it
    fw::MenuItem::PopUpTestHook = [](fw::MenuItem&) { return nullptr; };
    session->BGmousemove(c.x, c.y);  // the press reads the spot the last move found
    session->bgmousedown(c.x, c.y);
    EXPECT_EQ(in->blegging, c.moves);
  }
}

TEST_F(RoomInputTest, RoomInfoBeepsAndAPlainPressThenAnswersTheAltKey) {
  view.roomInfoOpen = true;
  addSpot(4, 400, 300, 30);
  std::set<int64_t> keys;
  Globals::AsyncKeyDown = [&](int64_t k) { return keys.count(k) > 0; };
  EXPECT_FALSE(session->bgmousedown(400, 300));
  EXPECT_EQ(in->beeps, 1);
  EXPECT_EQ(session->currentSpot, nullptr) << "the spots are not offered the press";
  keys.insert(fw::Keyboard::kOption);
  EXPECT_TRUE(session->bgmousedown(400, 300));
}

TEST_F(RoomInputTest, AWholeSpotMoveSnapsTheOutlinesEdgesToTheGrid) {
  struct Grid : InputRecorder {
    int64_t LayoutSnapStep() override { return 10; }
  };
  auto grid = std::make_shared<Grid>();
  view.authoring = view.operatorOn = true;
  RoomInputHooks::Install(grid);
  auto d = addSpot(9, 200, 200, 0);
  d->Points = {0, -20, -15, 30, -15, 30, 25, -20, 25};
  d->doorPrep();
  view.authoringSpot = 0;
  session->MouseDownDoorXY = {0, 0, 0, 0, 0};
  session->bgmousedrag(103, 57);
  EXPECT_EQ(d->x, 100);
  EXPECT_EQ(d->y, 55);
  // An outline point dragged past the right edge stops on it.
  session->MouseDownDoorXY[2] = 3;
  session->bgmousedrag(9000, 57);
  EXPECT_EQ(d->x + d->Points[3], 512);
  RoomInputHooks::Install(in);
}

TEST_F(RoomInputTest, APressedSpotGetsItsDragEventAtMostTenTimesASecond) {
  addSpot(4, 400, 300, 60);
  ASSERT_TRUE(session->bgmousedown(400, 300));
  events.clear();
  for (int i = 0; i < 40; ++i) {
    clock += 25000;
    session->bgmousedrag(400 + i, 300);
  }
  int drags = 0;
  for (auto& e : events) drags += e == "MOUSEDRAG 4";
  EXPECT_EQ(drags, 8) << "one a 100 ms, strictly";
  clock += 500000;
  session->bgmousedrag(500, 300);
  events.clear();
  clock += 500000;
  session->bgmousedrag(500, 300);
  EXPECT_TRUE(events.empty()) << "none while the pointer holds still";
}

TEST_F(RoomInputTest, LiveSlidingSendsTheAvatarAtMostEvery66667Microseconds) {
  Pref::superslidelive = true;
  in->blegging = true;
  std::vector<int64_t> sentAt;
  for (int i = 0; i < 30; ++i) {
    clock += 10000;
    session->bgmousedrag(100 + i, 100);
  }
  auto locs = sentOf("uLoc", 5);
  EXPECT_EQ(locs.size(), 5u) << "300 ms of dragging: at 10, 80, 150, 220 and 290 ms";
  for (int rest = 0; rest < 2; ++rest) {
    mark = server.Received().size();
    for (int i = 0; i < 10; ++i) {
      clock += 100000;
      session->bgmousedrag(129, 100);
    }
    // The point the pointer stopped at goes out once; after that nothing more.
    EXPECT_EQ(rest == 0 ? sentOf("uLoc").size() : nothingOf("uLoc").size(), rest == 0 ? 1u : 0u);
  }
  Pref::superslidelive = false;
}

}  // namespace
}  // namespace kc_test
