/*
 * Checks the room's list of loose props, kept in parallel arrays that start at index 1, while the
 * server counts from 0. Props are added, moved and deleted as the server reports it, and the tests
 * read the resulting order, the events and the areas to repaint. Dropping a prop just sends a
 * request; the list waits for the server's answer.
 */
#include "tests/room/RoomModelTestSupport.h"

using namespace roomtest;

namespace {
class LoosePropsTest : public RoomFixture {
protected:
  // Skips the placeholder at index 0.
  std::vector<int64_t> ids() const { return { room.loosepropsid.begin() + 1, room.loosepropsid.end() }; }
};
}  // namespace

TEST_F(LoosePropsTest, AddedMovedAndDeletedByServerIndex) {
  auto pic = fw::Picture::New(8, 6);
  cache(std::make_shared<PropInfo>(1, 0, 0, 0, 0, pic));
  room.LOOSEpropADD(0, 0, 3, 0, true);  // from the room description, in order
  room.LOOSEpropADD(0, 0, 4, 0, true);
  EXPECT_TRUE(events.empty());
  room.LOOSEpropADD(20, 10, 1, -1, false);  // 'nPrp' goes in front
  room.LOOSEpropADD(0, 0, 2, 0, false);
  EXPECT_EQ(ids(), (std::vector<int64_t> { 2, 1, 3, 4 }));
  // Prop 2 went in front of prop 1, which now stands at index 2; its checksum of -1 is kept as an
  // unsigned 32-bit value.
  EXPECT_EQ(room.loosepropscrc[2], 0xFFFFFFFFu);
  EXPECT_EQ(count("LOOSEPROPADDED"), 2);
  // The vertical position is passed first: 20, 10 gives a rectangle at x 10, y 20.
  EXPECT_EQ(rects, (std::vector<Rect> { { 10, 20, 8, 6, true } }));  // only the cached one

  rects.clear();
  room.LOOSEpropMOVE(50, 40, 2);  // 'mPrp' index 1 + 1
  EXPECT_EQ(rects, (std::vector<Rect> { { 40, 50, 8, 6, false }, { 10, 20, 8, 6, true } }));
  EXPECT_EQ(events.back().subject, 1);

  struct Bad {
    int64_t index;
  } bad[] = { { 4 }, { -2 }, { 99 } };
  // With four props the server's indexes run from 0 to 3, so 4 is just past the end. -2 is refused
  // too, while -1 has a meaning of its own below. `LOOSEpropMOVE` takes the list's index, 1 to 4,
  // so 0 and 5 are refused.
  for (auto& b : bad) room.LOOSEpropDELETE(b.index);
  room.LOOSEpropMOVE(0, 0, 0);
  room.LOOSEpropMOVE(0, 0, 5);
  EXPECT_EQ(ids().size(), 4u);

  room.LOOSEpropDELETE(0);
  EXPECT_EQ(ids(), (std::vector<int64_t> { 1, 3, 4 }));
  EXPECT_EQ(events.back().name, "LOOSEPROPDELETED");
  EXPECT_EQ(events.back().subject, 2);
  events.clear();
  // -1 deletes all props with a repaint but no event for each; on an empty list it does not even
  // repaint.
  room.LOOSEpropDELETE(-1);
  EXPECT_TRUE(ids().empty());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(calls.back(), "PAINTROOMAtMostOncePerPeriod");
  calls.clear();
  room.LOOSEpropDELETE(-1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(LoosePropsTest, AFloodOfAddsStaysAtTheCap) {
  for (int64_t i = 0; i < TheRoomModel::kMaxLooseProps + 50; ++i) room.LOOSEpropADD(0, 0, i, 0, false);
  EXPECT_EQ(int64_t(ids().size()), TheRoomModel::kMaxLooseProps);
  EXPECT_EQ(ids().front(), TheRoomModel::kMaxLooseProps + 49);  // the newest stays
  // The arrays are cut together, so one index keeps naming the same prop in both.
  EXPECT_EQ(room.loosepropsx.size(), room.loosepropsid.size());
}

TEST_F(LoosePropsTest, ADropAsksTheServerAndOffersBagPropsOnce) {
  std::vector<std::vector<int64_t>> posts;
  room.onWebRegister = [&](const std::vector<int64_t>& w) { posts.push_back(w); };
  PropM::Bag().PropBagWrite(std::string(48, '\0'), 9, 5, 0);  // only prop 9 is in the bag
  room.PropDrop(30, 40, 9, 5);
  room.PropDrop(30, 40, 9, 5);
  room.PropDrop(30, 40, 8, 0);
  // Prop 9 is offered at the first drop and not again at the second; prop 8 is not in the bag and
  // is not offered.
  EXPECT_EQ(posts, (std::vector<std::vector<int64_t>> { { 9 } }));
  EXPECT_EQ(room.sent.back(), "nPrp 30 40 8 0");
  EXPECT_EQ(count("PROPDROPPED"), 3);
  EXPECT_EQ(ids().size(), 0u);
}
