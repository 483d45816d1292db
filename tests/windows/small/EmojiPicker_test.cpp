// The emoji picker's grid, short-code insertion and placement, without a display.
#include <gtest/gtest.h>

#include "windows/small/EmojiPicker.h"

namespace {

TEST(EmojiGrid, SizeFollowsTheBuiltInAndSeasonalRows) {
  EXPECT_EQ((EmojiPicker::Grid {28, 23, 5}.Height()), 171);
  EXPECT_EQ((EmojiPicker::Grid {68, -1, 0}.Height()), 260);
  EXPECT_EQ((EmojiPicker::Grid {0, -1, 0}.Height()), 1);
  EXPECT_EQ((EmojiPicker::Grid {68, -1, 0}.Width()), 371);
  // A pack with none of its pictures offered: no seasonal rows.
  EXPECT_EQ((EmojiPicker::Grid {23, 23, 0}.Height()), 112);
}

TEST(EmojiGrid, CellsAndPointsMeetAcrossTheGapsAndTheBand) {
  const EmojiPicker::Grid grid {28, 23, 5};
  int64_t x = 0, y = 0;
  ASSERT_TRUE(grid.CellRectForIndex(0, x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(int64_t(1), int64_t(1)));
  ASSERT_TRUE(grid.CellRectForIndex(22, x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(int64_t(75), int64_t(75)));
  ASSERT_TRUE(grid.CellRectForIndex(23, x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(int64_t(1), int64_t(134)));
  EXPECT_FALSE(grid.CellRectForIndex(28, x, y));
  EXPECT_FALSE(grid.CellRectForIndex(-1, x, y));
  EXPECT_EQ(grid.SeparatorY(), 122);
  struct Case {
    int64_t x, y, index;
  } cases[] = {{37, 0, 1},    {36, 36, 0},  {5, 134, 23}, {5, 133, -1}, {5, 115, -1},  {40, 80, 21},
               {80, 80, 22},  {120, 80, -1}, {370, 5, -1}, {-1, 5, -1},  {160, 134, 27}, {200, 134, -1},
               {5, 170, 23}, {5, 171, -1}};
  for (const auto& c : cases) EXPECT_EQ(grid.IndexForPoint(c.x, c.y), c.index) << c.x << "," << c.y;
  EXPECT_EQ((EmojiPicker::Grid {0, -1, 0}.IndexForPoint(5, 5)), -1);
}

TEST(EmojiInsertion, TheCodeIsSpacedFromItsNeighboursAtTheCaret) {
  struct Case {
    std::string text;
    int64_t start, length;
    std::string want;
    int64_t caret;
  } cases[] = {
      {"", 0, 0, " :smile:", 8},
      {"hi", 2, 0, "hi :smile:", 10},
      {"hi there", 3, 0, "hi :smile: there", 11},
      {"a b", 2, 0, "a :smile: b", 10},
      {"say XX now", 4, 2, "say :smile: now", 11},
      {"é|", 1, 0, "é :smile: |", 10},  // characters, not bytes
  };
  for (const auto& c : cases) {
    int64_t caret = -1;
    EXPECT_EQ(EmojiPicker::InsertCode(c.text, c.start, c.length, ":smile:", caret), c.want) << c.text;
    EXPECT_EQ(caret, c.caret) << c.text;
  }
}

TEST(EmojiPlacement, AboveTheButtonInsideTheScreen) {
  struct Case {
    int64_t x, y, left, top;
  } cases[] = {{100, 500, 100, 325}, {100, 50, 100, 80}, {1000, 500, 1280 - 371 - 8, 325}, {909, 500, 909, 325}};
  for (const auto& c : cases) {
    int64_t left = 0, top = 0;
    EmojiPicker::PlaceNear(c.x, c.y, 371, 171, 1280, left, top);
    EXPECT_EQ(left, c.left) << c.x;
    EXPECT_EQ(top, c.top) << c.y;
  }
}

}  // namespace
