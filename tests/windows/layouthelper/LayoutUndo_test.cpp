// The layout helper's undo: state texts, the depth of 30, entries kept only for a real
// change, and readiness only in the same connection at the same room id.
#include "windows/layouthelper/LayoutUndo.h"

#include <gtest/gtest.h>

#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"

using namespace LayoutUndo;

// Checks undo from the text of a single state up to the stack that holds it. DoorState writes a
// spot's position and outline, and ParseDoorState reads them back. A caller pushes the state
// before a change and calls KeepIfChanged after it, which drops the newest entry if nothing
// changed. Ready then tells whether that entry applies to the given room, room id and authoring
// state.
TEST(LayoutUndo, StateTextsAndBack) {
  DoorInfo spot;
  spot.x = 100, spot.y = 50;
  spot.Points = {0, 0, 0, 40, 0, 40, 30, 0, 30};
  EXPECT_EQ(DoorState(spot), "100,50:0,0,40,0,40,30,0,30");
  const auto back = ParseDoorState(DoorState(spot));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->x, 100);
  EXPECT_EQ(back->y, 50);
  EXPECT_EQ(back->outline, (std::vector<int64_t> {0, 0, 40, 0, 40, 30, 0, 30}));
  // The first entry of Points is not part of the outline, so a lone 0 leaves nothing after the
  // colon.
  spot.Points = {0};
  EXPECT_EQ(DoorState(spot), "100,50:");
  EXPECT_TRUE(ParseDoorState("100,50:")->outline.empty());
  EXPECT_FALSE(ParseDoorState("100,50"));
  EXPECT_FALSE(ParseDoorState("100:1:2"));
  EXPECT_FALSE(ParseDoorState("1,2,3:4"));
  // The text needs one colon and two position numbers, but single values are read leniently: 1.9
  // is cut to 1 and "abc" counts as 0.
  EXPECT_EQ(ParseDoorState("-3,x:1.9,abc")->outline, (std::vector<int64_t> {1, 0}));
}

TEST(LayoutUndo, ThirtyDeepAndOnlyRealChanges) {
  auto room = std::make_shared<TheRoom>();
  Stack s;
  // Spots 0 to 30 are pushed, so spot 0 is the one dropped and 30 is the newest.
  for (int i = 0; i < 31; ++i) s.Push(room, 5, i, "state" + std::to_string(i));
  EXPECT_EQ(s.Size(), 30u) << "the 31st push drops the oldest";
  EXPECT_EQ(s.NewestSpot(), 30);
  DoorInfo spot;
  spot.x = 1, spot.y = 2;
  s.Push(room, 5, 99, DoorState(spot));
  s.KeepIfChanged(&spot);
  EXPECT_EQ(s.NewestSpot(), 30) << "an unchanged spot leaves no entry";
  s.Push(room, 5, 99, DoorState(spot));
  spot.x = 3;
  s.KeepIfChanged(&spot);
  EXPECT_EQ(s.NewestSpot(), 99);
  // The newest entry, for spot 99, is removed and the one for spot 30 is on top again.
  s.KeepIfChanged(nullptr);
  EXPECT_EQ(s.NewestSpot(), 30) << "a spot that is gone leaves none";
}

TEST(LayoutUndo, ReadyOnlyInTheSameRoomWhileAuthoring) {
  auto room = std::make_shared<TheRoom>(), other = std::make_shared<TheRoom>();
  Stack s;
  EXPECT_FALSE(s.Ready(room.get(), 5, true)) << "empty";
  s.Push(room, 5, 1, "1,1:");
  EXPECT_TRUE(s.Ready(room.get(), 5, true));
  EXPECT_FALSE(s.Ready(room.get(), 6, true)) << "another room of the connection";
  // A refusal must leave the entry in place, so going back to room 5 makes it usable again.
  EXPECT_TRUE(s.Ready(room.get(), 5, true)) << "and the same room again";
  EXPECT_FALSE(s.Ready(other.get(), 5, true)) << "another tab";
  EXPECT_FALSE(s.Ready(room.get(), 5, false)) << "authoring off";
  // Keeps just the address after the room is released, so a match by address alone would wrongly
  // succeed here.
  const TheRoom* gone = room.get();
  room.reset();
  EXPECT_FALSE(s.Ready(gone, 5, true)) << "a closed tab";
}
