// Grid snapping of spot drags and the layout helper's cross-hair.
#include "room/authoring/LayoutShared.h"

#include <gtest/gtest.h>

#include "core/GlobalsHelpers.h"

TEST(LayoutShared, SnapToTheNearestLine) {
  struct Case {
    int64_t value, step, want;
  } cases[] = {{14, 10, 10},  {16, 10, 20}, {37, 25, 25}, {38, 25, 50}, {126, 50, 150}, {-14, 10, -10},
               {3, 10, 0},    {15, 10, 20}, {-15, 10, -20}, {7, 0, 7},   {7, -10, 7}};
  for (const auto& c : cases) EXPECT_EQ(Globals::LayoutSnap(c.value, c.step), c.want) << c.value << " / " << c.step;
}

TEST(LayoutShared, NoSnappingWhileTheHelperIsClosed) {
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
