// Grid snapping of spot drags and the layout helper's cross-hair.
#include "room/authoring/LayoutShared.h"

#include <gtest/gtest.h>

#include "core/GlobalsHelpers.h"
#include "room/TheRoom.h"

// Halves round away from zero, so 15 goes to 20 and -15 to -20. For a step of 25, 37 is 12 past
// the line and falls back, while 38 is 13 past and moves on to 50. A step of zero or less returns
// the value untouched.
TEST(LayoutShared, SnapToTheNearestLine) {
  struct Case {
    int64_t value, step, want;
  } cases[] = {{14, 10, 10},  {16, 10, 20}, {37, 25, 25}, {38, 25, 50}, {126, 50, 150}, {-14, 10, -10},
               {3, 10, 0},    {15, 10, 20}, {-15, 10, -20}, {7, 0, 7},   {7, -10, 7}};
  for (const auto& c : cases) EXPECT_EQ(Globals::LayoutSnap(c.value, c.step), c.want) << c.value << " / " << c.step;
}

TEST(LayoutShared, NoSnappingWhileTheHelperIsClosed) {
  // A real step is set so that the 0 below can come just from the closed window. LayoutSnap takes
  // 0 as no snapping.
  Globals::LayoutGridStep = 25;
  Globals::LayoutHelperWin.reset();
  EXPECT_EQ(Globals::LayoutSnapStep(), 0);
  Globals::LayoutGridStep = 0;
}

TEST(LayoutShared, TheCrossHairIsDrawnOnce) {
  Globals::mLayoutCursor.reset();
  auto first = Globals::LayoutCursor();
  ASSERT_TRUE(first);
  EXPECT_EQ(Globals::LayoutCursor(), first);
  Globals::mLayoutCursor.reset();
}

// The pins belong to one room object at one room id: another room empties them, a room
// that moved on hides them, removing renumbers them.
TEST(LayoutShared, PinsBelongToOneRoomAtATime) {
  auto a = std::make_shared<TheRoom>(), b = std::make_shared<TheRoom>();
  a->ROOMINFOid = 5;
  // Both rooms share an id, so the object itself has to tell them apart.
  b->ROOMINFOid = 5;
  Globals::LayoutClearPins();
  Globals::LayoutAddPin(*a, 10, 20);
  Globals::LayoutAddPin(*a, 30, 40);
  EXPECT_TRUE(Globals::LayoutPinsIn(*a));
  EXPECT_FALSE(Globals::LayoutPinsIn(*b)) << "the same room id in another tab";
  a->ROOMINFOid = 6;
  EXPECT_FALSE(Globals::LayoutPinsIn(*a)) << "the tab moved on";
  a->ROOMINFOid = 5;
  EXPECT_TRUE(Globals::LayoutPinsIn(*a)) << "and came back";
  Globals::LayoutRemovePin(0);
  EXPECT_EQ(Globals::LayoutPinsX, std::vector<int64_t> {30});
  // An index past the end is ignored, leaving the one pin in place.
  Globals::LayoutRemovePin(4);
  EXPECT_EQ(Globals::LayoutPinsX.size(), 1u);
  Globals::LayoutAddPin(*b, 1, 2);
  EXPECT_EQ(Globals::LayoutPinsX, std::vector<int64_t> {1}) << "a pin in another room starts a new list";
  EXPECT_TRUE(Globals::LayoutPinsIn(*b));
  // The pins hold their room weakly, so they don't keep a closed room alive.
  b.reset();
  EXPECT_TRUE(Globals::LayoutPinsRoom.expired());
  Globals::LayoutClearPins();
  EXPECT_TRUE(Globals::LayoutPinsX.empty());
}
