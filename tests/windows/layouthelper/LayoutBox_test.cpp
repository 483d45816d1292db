// The layout helper's box of a spot and its number fields.
#include "windows/layouthelper/LayoutBox.h"

#include <gtest/gtest.h>

#include <array>

#include "room/model/DoorInfo.h"

using namespace LayoutBox;

// Checks how a spot's relative points become a box in room coordinates, and how field texts, arrow
// steps, centring and the size command are worked out. The calls are free functions on plain
// values, so no window is opened.
TEST(LayoutBox, BoxOfASpot) {
  DoorInfo spot;
  spot.x = 100, spot.y = 50;
  struct Case {
    std::vector<int64_t> points;
    std::optional<std::array<int64_t, 4>> box;
  } cases[] = {
      {{0}, std::nullopt},
      {{0, 5}, std::nullopt},
      {{0, 5, 7}, std::array<int64_t, 4> {105, 57, 0, 0}},
      {{0, -10, -5, 30, 15, 9}, std::array<int64_t, 4> {90, 45, 40, 20}},  // the unpaired 9 is ignored
  };
  for (const auto& c : cases) {
    spot.Points = c.points;
    // Points[0] is no coordinate and is skipped. From (-10,-5) and (30,15) at spot 100,50 come
    // left 90, top 45, width 40 and height 20.
    const auto b = BoxOf(&spot);
    ASSERT_EQ(b.has_value(), c.box.has_value());
    if (b) { EXPECT_EQ((std::array<int64_t, 4> {b->left, b->top, b->width, b->height}), *c.box); }
  }
  EXPECT_FALSE(BoxOf(nullptr));
}

TEST(LayoutBox, FieldsAndArrows) {
  EXPECT_EQ(FieldValue(" 15 "), 15);
  EXPECT_EQ(FieldValue("7.9"), 7);
  EXPECT_EQ(FieldValue("-3.5"), -3);
  EXPECT_FALSE(FieldValue(""));
  EXPECT_FALSE(FieldValue("12px"));
  EXPECT_FALSE(FieldValue("abc"));
  EXPECT_TRUE(FieldValue("9e99")) << "held, never overflowing";
  struct Case {
    const char* text;
    bool up, shift, size;
    int64_t want;
  } cases[] = {{"12.7", true, false, true, 13}, {"4", false, false, true, 4}, {"12", false, true, true, 4},
               {"3", false, true, false, -7},   {"", true, false, true, 4},   {"abc", true, false, false, 1}};
  // A step is 1, or 10 with shift, from the whole part: 12.7 goes up to 13. A size is held at 4 or
  // more, so 12 - 10 gives 4, while a position may go negative: 3 - 10 = -7. Unreadable text
  // counts as 0.
  for (const auto& c : cases) EXPECT_EQ(ArrowValue(c.text, c.up, c.shift, c.size), c.want) << c.text;
  EXPECT_EQ(DoorSizeCommand(12, {10, 20, 100, 50}), "~doorsize 12 100 50 10 20");
  // Halves are cut toward zero: 699 / 2 gives 349 and -5 / 2 gives -2.
  EXPECT_EQ(Centred(800, 101), 349);
  EXPECT_EQ(Centred(100, 105), -2);
}
