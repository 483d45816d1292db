// The press, drag and release on a logged-on room, checked by the bytes the scripted
// server receives: walking, the right-button move, dragging another user, the pen stroke
// with its budget and the refusals of painting.
#include "tests/room/RoomInputTestSupport.h"

namespace kc_test {
namespace {

// Canvas pixels are divided by the zoom and the fraction is dropped: at 2.0 the click (101, 51)
// becomes (50, 25), at 0.5 it becomes (202, 102).
TEST_F(RoomInputTest, AFloorClickWalksToTheRoomPointAtEveryZoom) {
  struct Case {
    float zoom;
    int64_t cx, cy, rx, ry;
  } cases[] = {{1.0f, 150, 120, 150, 120}, {2.0f, 101, 51, 50, 25}, {0.5f, 101, 51, 202, 102}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    session->zoom = c.zoom;
    // Moves the starting point for the sent messages past the previous case, so exactly one uLoc
    // can be expected each time.
    mark = server.Received().size();
    EXPECT_FALSE(session->bgmousedown(c.cx, c.cy)) << "a floor click asks for no drag";
    auto locs = sentOf("uLoc");
    ASSERT_EQ(locs.size(), 1u);
    EXPECT_EQ(locs[0].s16(0), c.ry);  // the wire puts y first
    EXPECT_EQ(locs[0].s16(2), c.rx);
  }
}

// A press on a room that was never connected only asks for the connect window and hands over
// ROOMINFOid, with 0 passed on unchanged. Drawing mode must not change that, so both states are
// tried for each room.
TEST_F(RoomInputTest, AnOfflineTabOpensTheConnectWindowWithItsRoom) {
  for (int64_t roomId : {int64_t(0), int64_t(86)}) {
    auto offline = std::make_shared<TheRoom>();
    offline->ROOMINFOid = roomId;
    for (bool drawing : {false, true}) {
      view.drawing = drawing;
      in->connects.clear();
      EXPECT_FALSE(offline->bgmousedown(10, 10));
      ASSERT_EQ(in->connects.size(), 1u);
      EXPECT_EQ(in->connects[0], roomId);
    }
    offline->Destroy();
  }
  // The fixture's logged-on session shares the hooks with the offline rooms, so this makes sure
  // that their presses did not walk its avatar.
  EXPECT_TRUE(nothingOf("uLoc").empty());
}

TEST_F(RoomInputTest, ARightButtonMoveSendsOnlyTheReleasePoint) {
  in->contextual = true;
  EXPECT_TRUE(session->bgmousedown(200, 150));
  EXPECT_TRUE(in->blegging);
  EXPECT_EQ(sentOf("uLoc").size(), 1u) << "the press walks there as a plain press does";
  mark = server.Received().size();
  EXPECT_TRUE(session->bgmousedown(5, 5)) << "a press while the move is pending is taken at once";
  in->contextual = false;
  for (int i = 1; i <= 5; ++i) {
    // Five steps of 40 ms make 200 ms, well beyond the live sending interval of about 67 ms. The
    // silence therefore comes from live sliding being off and not from the rate limit.
    clock += 40000;
    session->bgmousedrag(200 + 10 * i, 150);
  }
  EXPECT_EQ(session->currentUser->x, 250) << "the avatar follows the pointer locally";
  EXPECT_TRUE(nothingOf("uLoc").empty()) << "nothing is sent during the drag without live sliding";
  // The release lies away from the last dragged point (250, 150), which shows that its own
  // coordinates are sent.
  session->bgmouseup(260, 170);
  auto locs = sentOf("uLoc");
  ASSERT_EQ(locs.size(), 1u);
  EXPECT_EQ(locs[0].s16(0), 170);
  EXPECT_EQ(locs[0].s16(2), 260);
  EXPECT_FALSE(in->blegging);
}

// The drag begins once the horizontal and vertical distances from the press add up to 4: (303,
// 200) gives 3, (302, 202) gives 4. Until the release the visitor moves only on this side. Then a
// whisper asks for the move as an offset from the start, 270 - 300 = -30 and 212 - 200 = 12.
// UserDragFallback restores the starting point if no answer came.
TEST_F(RoomInputTest, ADraggedUserIsAskedToMoveAndPutBackWithoutAnAnswer) {
  session->currentUserStatus = 1;
  EXPECT_TRUE(session->bgmousedown(300, 200)) << "an armed user drag wants its drag";
  session->bgmousedrag(303, 200);
  EXPECT_FALSE(session->mUserDragActive) << "3 pixels have not begun the drag";
  session->bgmousedrag(302, 202);
  EXPECT_TRUE(session->mUserDragActive) << "2 + 2 begins it";
  session->bgmousedrag(270, 212);
  EXPECT_EQ(visitor->x, 270);
  EXPECT_EQ(visitor->y, 212);
  session->bgmouseup(270, 212);
  auto w = sentOf("xwis");
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].s32(0), 31);
  EXPECT_EQ(w[0].whisperText(), "`move -30 12");
  EXPECT_EQ(session->mUserDragAwaitId, 31);
  session->UserDragFallback();  // no move came within the wait
  EXPECT_EQ(visitor->x, 300);
  EXPECT_EQ(visitor->y, 200);
}

TEST_F(RoomInputTest, AUserDragStopsAtTheRoomsEdge) {
  session->currentUserStatus = 2;
  struct Case {
    // Without a background the limits are 512 by 384; with one they are the picture's size. The
    // row without a background has to come first, because the picture set by the second row stays.
    int64_t bgWidth, expectX, expectY;
  } cases[] = {{0, 512, 384}, {640, 640, 480}};
  for (const auto& c : cases) {
    if (c.bgWidth) session->SetBackground(fw::Picture::New(c.bgWidth, 480, 32));
    visitor->x = 300;
    visitor->y = 200;
    ASSERT_TRUE(session->bgmousedown(300, 200));
    session->bgmousedrag(2000, 2000);
    EXPECT_EQ(visitor->x, c.expectX);
    EXPECT_EQ(visitor->y, c.expectY);
    // Ends the drag without a release, so no move request goes out and the next press starts
    // afresh.
    session->mUserDragId = 0;
  }
}

TEST_F(RoomInputTest, AClickOnAUserWithoutDragRightsTogglesTheWhisperTarget) {
  // Status 0 and 4 carry no drag rights, unlike 1 and 2 in the tests above. The press therefore
  // acts at once and returns false, and a second press undoes the first.
  for (int64_t status : {0, 4}) {
    session->currentUserStatus = status;
    EXPECT_FALSE(session->bgmousedown(300, 200));
    EXPECT_TRUE(session->IsWhisperTarget(31));
    EXPECT_FALSE(session->bgmousedown(300, 200));
    EXPECT_FALSE(session->IsWhisperTarget(31));
  }
  session->currentUserStatus = 1;  // with drag rights the release without a move picks the target
  EXPECT_TRUE(session->bgmousedown(300, 200));
  session->bgmouseup(300, 200);
  EXPECT_TRUE(session->IsWhisperTarget(31));
  // A release at the press point never began a drag, so it picks the target without asking the
  // visitor to move.
  EXPECT_TRUE(nothingOf("xwis").empty());
}

// The rows also fix which rule wins. The paint-gagged row has a room that forbids painting too,
// yet the gag is what gets reported. Status 1 passes both the server's and the room's refusal, but
// not the limit of 128 strokes.
TEST_F(RoomInputTest, PaintingIsRefusedByTheServerTheRoomAndAGag) {
  view.drawing = true;
  struct Case {
    const char* name;
    int64_t serverflags, roomflags, status;
    const char* gags;
    int strokes;
    std::string line;  // empty: the press starts a stroke
  } cases[] = {
      {"server without painting", 0, 0, 0, "", 0, Strings::paintingisdisabled()},
      {"room forbids painting", 4, 4, 0, "", 0, Strings::paintingisnotallowed()},
      {"paint-gagged", 4, 4, 0, "mute,paintgag", 0, Strings::paintgagon()},
      {"operator skips the permission", 0, 4, 1, "", 0, ""},
      {"127 strokes leave room", 4, 0, 0, "", 127, ""},
      {"128 strokes fill the room", 4, 0, 1, "", 128, Strings::thisroomfullpaintedin()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session->serverflags = c.serverflags;
    session->ROOMINFOflags = c.roomflags;
    session->currentUserStatus = c.status;
    // 12 is the session's own user id, so the gags apply to the one who paints. An empty list
    // clears those of the row before.
    session->SetPunishGags(12, c.gags);
    session->draw.clear();
    for (int i = 0; i < c.strokes; ++i) session->draw.push_back(std::make_shared<DrawInfo>());
    in->points.clear();
    room->lines.clear();
    const int beeps = in->beeps;
    const bool taken = session->bgmousedown(50, 60);
    EXPECT_EQ(taken, c.line.empty());
    if (c.line.empty()) {
      // Points are stored as flat x, y pairs, so two entries are the one starting point of the
      // stroke.
      EXPECT_EQ(in->points.size(), 2u);
    } else {
      EXPECT_EQ(in->beeps, beeps + 1);
      EXPECT_TRUE(logged(c.line));
      EXPECT_TRUE(in->points.empty());
    }
  }
}

TEST_F(RoomInputTest, ThePenStrokeKeepsItsOffsetAndBudget) {
  view.drawing = true;
  session->serverflags = 4;
  Pref::paintsize = 7;
  for (bool shape : {false, true}) {
    Pref::painttool = shape;
    in->points.clear();
    ASSERT_TRUE(session->bgmousedown(50, 60));
    // The freehand pen shifts each point by half its size, 7 / 2 = 3 in whole numbers, so (50, 60)
    // is stored as (47, 57). The shape tool stores the press point as it is.
    const int64_t off = shape ? 0 : 3;
    EXPECT_EQ(in->points, (std::vector<int64_t> {50 - off, 60 - off}));
    EXPECT_EQ(session->mPaintBudget, std::min<int64_t>(11900 - session->PaintBytesUsed(), 15900));
    // A click without movement still sends a stroke of two equal points.
    session->bgmouseup(50, 60);
    ASSERT_FALSE(in->strokes.empty());
    EXPECT_EQ(in->strokes.back(), (std::vector<int64_t> {50 - off, 60 - off, 50 - off, 60 - off}));
    EXPECT_TRUE(in->points.empty());
  }
  Pref::painttool = false;
  // The budget: a list whose last index is 27 takes one more point, at 29 it is refused.
  struct Case {
    size_t size;
    bool stored;
  } cases[] = {{28, true}, {30, false}};
  for (const auto& c : cases) {
    // The list and the budget are set by hand to stand just below and just above the limit,
    // without dragging a stroke that long.
    in->points.assign(c.size, 1);
    session->mPaintBudget = 100;
    session->mPaintBudgetBeeped = false;
    const int beeps = in->beeps;
    // A full second passes before each drag, so a point that is not stored was refused by the
    // budget and not by a rate limit.
    clock += 1000;
    session->bgmousedrag(200, 200);
    EXPECT_EQ(in->points.size(), c.stored ? c.size + 2 : c.size);
    EXPECT_EQ(in->beeps, beeps + (c.stored ? 0 : 1));
    if (!c.stored) {
      clock += 1000;
      session->bgmousedrag(210, 200);
      EXPECT_EQ(in->beeps, beeps + 1) << "one beep a stroke";
    }
  }
  // Pref holds state outside the fixture object, so the size is set back for the tests that
  // follow.
  Pref::paintsize = 0;
}

TEST_F(RoomInputTest, TheColourPickerReadsTheDisplayBufferClampedAtItsEdge) {
  view.drawing = true;
  session->serverflags = 4;
  in->pickerArmed = true;
  session->bufferDbl = fw::Picture::New(100, 50, 32);
  uint32_t* px = session->bufferDbl->PixelsForOverwrite();
  // A black background makes a read from a wrong place return 0 instead of the expected colour.
  for (int i = 0; i < 100 * 50; ++i) px[i] = 0xFF000000u;
  // The marked pixel is in row 10, column 99, where x = 500 ends up after clamping to the width of
  // 100. Its alpha byte is missing from the picked value.
  px[10 * 100 + 99] = 0xFF123456u;
  EXPECT_FALSE(session->bgmousedown(500, 10));
  ASSERT_TRUE(in->picked.has_value());
  EXPECT_EQ(*in->picked, 0x123456u) << "a press beyond the right edge reads the last column";
  EXPECT_TRUE(in->points.empty());
}

// A stroke that holds every point within its box, in room pixels.
struct BoxStroke : DrawInfo {
  int64_t l, t, r, b;
  BoxStroke(int64_t l_, int64_t t_, int64_t r_, int64_t b_, int16_t kind, int64_t pen) : l(l_), t(t_), r(r_), b(b_) {
    type = kind;
    pensize = pen;
    pointsMac = {l, t, r, t, r, b};
  }
  // The whole area counts as hit, edges included, although pointsMac traces only three corners.
  bool isWithin(int64_t x, int64_t y) const override { return l <= x && x <= r && t <= y && y <= b; }
};

// The canvas point (60, 60) is (30, 30) in the room at zoom 2 and lies in both boxes; the first
// stroke in the list wins. (180, 180) becomes (90, 90), which only the second box holds. Without
// the option key the stroke is sent again filled with its points unchanged; with it, unfilled and
// shifted. The shift is 5 - 3 = 2 for the first stroke and 3 for the closed shape.
TEST_F(RoomInputTest, TheFillGestureRedrawsTheOldestStrokeUnderThePress) {
  view.drawing = true;
  session->serverflags = 4;
  Pref::paintsize = 6;
  session->draw = {std::make_shared<BoxStroke>(10, 10, 60, 60, 0, 10), std::make_shared<BoxStroke>(0, 0, 100, 100, 1, 4)};
  std::set<int64_t> keys;
  Globals::AsyncKeyDown = [&](int64_t k) { return keys.count(k) > 0; };
  in->contextual = true;
  session->zoom = 2.0f;
  struct Case {
    bool alt;
    int64_t cx, cy;  // canvas pixels: the strokes are tested in room pixels
    std::vector<int64_t> points;
    bool filled;
  } cases[] = {{false, 60, 60, {10, 10, 60, 10, 60, 60}, true},
               {true, 60, 60, {12, 12, 62, 12, 62, 62}, false},  // pen 10 / 2 - 6 / 2
               {true, 180, 180, {3, 3, 103, 3, 103, 103}, false}};  // a closed shape: 6 / 2
  for (const auto& c : cases) {
    if (c.alt) keys.insert(fw::Keyboard::kOption);
    else keys.clear();
    in->strokes.clear();
    in->filledStrokes.clear();
    // The gesture is finished with the press: it returns false and leaves no pen points behind, so
    // no drag or release has to follow.
    EXPECT_FALSE(session->bgmousedown(c.cx, c.cy));
    ASSERT_EQ(in->strokes.size(), 1u);
    EXPECT_EQ(in->strokes[0], c.points);
    EXPECT_EQ(in->filledStrokes[0], c.filled);
    EXPECT_TRUE(in->points.empty());
  }
  in->strokes.clear();
  // At zoom 2 this is (200, 200) in the room, outside both boxes.
  EXPECT_FALSE(session->bgmousedown(400, 400)) << "no stroke under the press";
  EXPECT_TRUE(in->strokes.empty());
  Pref::paintsize = 0;
}

}  // namespace
}  // namespace kc_test
