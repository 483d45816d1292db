/*
 * Checks a spot's outline visibility, deletion, paint rectangles, moves and name measuring against
 * a room model whose outside effects are caught by the test support. A test builds a spot through
 * the fixture, changes its state or the hooks, then reads back what was sent, which rectangles
 * were asked for and where the edges ended up. Geometry depends on the order of calls: doorPrep
 * has to turn location and points into edges before drawing preparation or name measuring can use
 * them.
 */
#include "tests/room/RoomModelTestSupport.h"

using namespace roomtest;

namespace {
class DoorTest : public RoomFixture {
protected:
  // Makes a spot at 300, 40 with an outline 20 by 20 pixels, so its edges come out as 300, 40, 320
  // and 60. The location is thus the outline's top left corner, not its middle.
  std::shared_ptr<DoorInfo> spot() {
    auto d = std::make_shared<DoorInfo>();
    d->parentroom = &room;
    d->x = 300;
    d->y = 40;
    d->Points = { 0, 0, 0, 20, 0, 20, 20 };
    d->doorPrep();
    room.door.push_back(d);
    return d;
  }
};
}  // namespace

// Showing doors reveals passages alone. Operator rights by themselves reveal nothing; together
// with authoring they reveal both kinds, whatever showDoors says.
TEST_F(DoorTest, OutlinesShowByTheViewState) {
  struct Case {
    bool showDoors, operatorOn, authoring;
    bool passage, other;
  } cases[] = { { true, false, false, true, false },
                { false, true, false, false, false },
                { false, true, true, true, true },
                { true, true, true, true, true } };
  for (auto& c : cases) {
    auto& v = RoomViewState::Shared();
    v.showDoors = c.showDoors;
    v.operatorOn = c.operatorOn;
    v.authoring = c.authoring;
    EXPECT_EQ(DoorInfo::DoorVisible(true), c.passage);
    EXPECT_EQ(DoorInfo::DoorVisible(false), c.other);
  }
}

TEST_F(DoorTest, DeletionAsksFirst) {
  auto d = spot();
  d->id = 12;
  // The hook captures this by reference, so changing it later changes the reply without installing
  // a new hook. Reply 2 cancels and reply 1 deletes.
  int64_t answer = 2;
  std::string asked;
  hooks.ShowStandardAlert = [&](int64_t, const std::string& m, const std::string&, const std::string&,
                                const std::string&, const std::string&) {
    asked = m;
    return answer;
  };
  EXPECT_FALSE(d->Delete());
  EXPECT_TRUE(room.sent.empty());
  EXPECT_EQ(asked, "Are you sure you want to delete this door?");
  answer = 1;
  EXPECT_TRUE(d->Delete());
  EXPECT_EQ(room.sent.back(), "opSd 12");
  // A room save that arrived while the question was up took the spot away: nothing goes.
  hooks.ShowStandardAlert = [&](int64_t, const std::string&, const std::string&, const std::string&,
                                const std::string&, const std::string&) {
    // Cuts the spot loose while the question is open. Delete has to look at the room again after
    // the reply, and report false although the user agreed.
    d->parentroom = nullptr;
    return int64_t(1);
  };
  const size_t sent = room.sent.size();
  EXPECT_FALSE(d->Delete());
  EXPECT_EQ(room.sent.size(), sent);
}

TEST_F(DoorTest, DrawingPreparationMarksPictureOutlineAndName) {
  auto d = spot();
  auto pic = std::make_shared<PictureInfo>();
  pic->id = 1;
  pic->image = fw::Picture::New(10, 8);
  room.PICTURES.push_back(pic);
  d->AddStatePic(1, 0, 0, false);
  d->name = "Gate";
  d->flags = DoorInfo::kShowName | DoorInfo::kDrawFrame;
  d->borderSize = 3;
  d->prepDraw(false);
  ASSERT_EQ(rects.size(), 3u);
  // The picture is centred on the spot's location: 300 - 10 / 2 = 295 and 40 - 8 / 2 = 36.
  EXPECT_EQ(rects[0], (Rect { 295, 36, 10, 8, false }));
  // The outline (300..320 by 40..60) with the pen's half and a pixel around it.
  ASSERT_EQ((std::vector<int64_t> {d->LeftEdge, d->TopEdge, d->RightEdge, d->BottomEdge}),
            (std::vector<int64_t> {300, 40, 320, 60}));
  // A pen of 3 gives a half of 1, plus one pixel, so the outline grows by 2 on each side: 298, 38
  // and 20 + 4 = 24 across.
  EXPECT_EQ(rects[1], (Rect { 298, 38, 24, 24, false }));
  EXPECT_EQ(rects[2].t, 39);  // the tag's top, centred on the location
  EXPECT_EQ(rects[2].l, 300 - (rects[2].w - 5) / 2 - 1);

  // Turned a quarter about its middle, the 10 x 8 picture covers 8 x 10 there.
  d->getStateInfo()->macAngle = 90;
  rects.clear();
  d->prepDraw(false);
  ASSERT_EQ(rects.size(), 3u);
  // Bounds instead of exact values leave room for rounding in the turn. The exact box would be 296
  // to 304 by 35 to 45, and the width limit of 12 keeps it from growing without need.
  EXPECT_LE(rects[0].l, 296);
  EXPECT_LE(rects[0].t, 35);
  EXPECT_GE(rects[0].l + rects[0].w, 304);
  EXPECT_GE(rects[0].t + rects[0].h, 45);
  EXPECT_LE(rects[0].w, 12);
  d->getStateInfo()->macAngle = 0;

  rects.clear();
  d->prepDraw(true);  // shape only, mode 0: the outline alone
  EXPECT_EQ(rects.size(), 1u);
  d->Clip = 1;
  rects.clear();
  d->prepDraw(false);
  EXPECT_EQ(rects.size(), 2u);  // no picture

  d->setBackgroundColor(0x80102030u);
  EXPECT_TRUE(d->brush);
  EXPECT_EQ(d->mMacBackgroundARGB, 0x80102030);
  // A colour of zero removes the brush instead of making a fully transparent one.
  d->setBackgroundColor(0);
  EXPECT_FALSE(d->brush);
}

TEST_F(DoorTest, SpotMovesAndPictureMovesFollowTheServerCopy) {
  room.ROOMINFOid = 4;
  auto d = spot();
  d->id = 2;
  d->AddStatePic(0, 1, 1, false);
  d->storeCopy();
  // The move must reach the live spot, its derived edges and the stored copy alike; a copy left
  // behind would bring the old place back when the spot is restored from it.
  room.spotmove(4, 2, 350, 60, true);
  EXPECT_EQ(d->x, 350);
  EXPECT_EQ(d->LeftEdge, 350);
  EXPECT_EQ(d->copy->x, 350);
  room.setpicloc(4, 2, -1, 7, 9, true);  // vertical first
  EXPECT_EQ(d->stateInfos[0]->picX, 9);
  EXPECT_EQ(d->stateInfos[0]->picY, 7);
  EXPECT_EQ(d->copy->stateInfos[0]->picX, 9);
  // The spot number matches but the room number does not, so the move has to be ignored.
  room.spotmove(5, 2, 0, 0, true);  // another room
  EXPECT_EQ(d->x, 350);
}

TEST_F(DoorTest, AWrappedNameIsMeasuredByItsLinesWhateverTheLimit) {
  auto d = spot();
  d->fontName = "Arial";
  d->fontSize = 12;
  d->name = "a name far too long for a spot twenty pixels wide";
  int64_t l = 0, t = 0, w = 0, h = 0;
  d->nameRect(l, t, w, h, 0, 0, false);
  EXPECT_GT(h, 20) << "the lines it takes, not the spot's own height";
  const int64_t lines = h;
  // Limits below and far above the real height must give the same result, so the limit does not
  // cut the measured height.
  for (const int64_t limit : {1, 15, 1000}) {
    d->nameRect(l, t, w, h, 0, limit, false);
    EXPECT_EQ(h, lines) << limit;
  }
}
