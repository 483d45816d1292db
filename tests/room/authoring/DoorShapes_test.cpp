// The shape generator and its words, against worked outlines.
#include <gtest/gtest.h>

#include "room/authoring/DoorShapes.h"

namespace {

using V = std::vector<int64_t>;

// Outlines are flat lists of x, y pairs. For the arrow, thick is the shaft's percentage of the
// side across it: 45 of 80 is 36, so it runs from 22 to 58 around the middle at 40, and the head
// starts at 60 percent of the length, 72. Turned by 90 the sides swap roles: 45 percent of 120 is
// 54, giving 33 to 87. Thick is held to 10 through 90, so 5 gives 36 to 44 and 200 gives 4 to 76.
TEST(DoorShapes, OutlinesFillTheirBoxForEveryKindTurnAndClamp) {
  struct Case {
    const char* kind;
    // The count matters for polygon, star and circle. A polygon gets at least 3 corners and a
    // circle at least 8 points, while rect ignores it, as the 9 in the first row shows.
    int64_t count, w, h;
    // Degrees, clockwise on screen because y grows downwards. The turned outline is stretched to
    // the box again, so a rect at 45 becomes the diamond.
    double turn;
    int64_t thick;
    V want;
  } cases[] = {
      {"rect", 9, 120, 80, 0, 0, {0, 0, 120, 0, 120, 80, 0, 80}},
      {"", 0, 120, 80, 0, 45, {0, 0, 120, 0, 120, 80, 0, 80}},
      {"blob", 0, 120, 80, 0, 45, {0, 0, 120, 0, 120, 80, 0, 80}},
      {"diamond", 4, 120, 80, 0, 45, {60, 0, 120, 40, 60, 80, 0, 40}},
      {"arrow", 4, 120, 80, 0, 45, {0, 22, 72, 22, 72, 0, 120, 40, 72, 80, 72, 58, 0, 58}},
      {"arrow", 4, 120, 80, 90, 45, {87, 0, 87, 48, 120, 48, 60, 80, 0, 48, 33, 48, 33, 0}},
      {"arrow", 4, 120, 80, 180, 45, {120, 58, 48, 58, 48, 80, 0, 40, 48, 0, 48, 22, 120, 22}},
      {"arrow", 4, 120, 80, 270, 45, {33, 80, 33, 32, 0, 32, 60, 0, 120, 32, 87, 32, 87, 80}},
      {"arrow", 4, 120, 80, 0, 5, {0, 36, 72, 36, 72, 0, 120, 40, 72, 80, 72, 44, 0, 44}},
      {"arrow", 4, 120, 80, 0, 200, {0, 4, 72, 4, 72, 0, 120, 40, 72, 80, 72, 76, 0, 76}},
      {"polygon", 3, 100, 100, 0, 45, {50, 0, 100, 100, 0, 100}},
      {"polygon", 2, 100, 100, 0, 45, {50, 0, 100, 100, 0, 100}},
      {"polygon", 4, 100, 100, 0, 45, {50, 0, 100, 50, 50, 100, 0, 50}},
      {"polygon", 6, 120, 80, 0, 45, {60, 0, 120, 20, 120, 60, 60, 80, 0, 60, 0, 20}},
      {"star", 5, 100, 100, 0, 45, {50, 0, 64, 35, 100, 38, 73, 63, 81, 100, 50, 80, 19, 100, 28, 63, 0, 38, 36, 35}},
      {"circle", 3, 100, 100, 0, 45, {50, 0, 85, 15, 100, 50, 85, 85, 50, 100, 15, 85, 0, 50, 15, 15}},
      {"rect", 4, 120, 80, 45, 45, {60, 0, 120, 40, 60, 80, 0, 40}},
      {"POLYGON", 3, 100, 100, 0, 45, {50, 0, 100, 100, 0, 100}},  // kinds ignore letter case
      {"rect", 4, 0, 30, 0, 45, {0, 0, 0, 0, 0, 30, 0, 30}},       // a zero side stays 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " turn " + std::to_string(int(c.turn)) + " thick " + std::to_string(c.thick));
    EXPECT_EQ(DoorShapes::Make(c.kind, c.count, c.w, c.h, c.turn, c.thick), c.want);
  }
  // Sizes count numbers, not points: 24 numbers are 12 corners.
  EXPECT_EQ(DoorShapes::Make("polygon", 20, 100, 100, 0, 45).size(), 24u) << "12 corners at most";
  EXPECT_EQ(DoorShapes::Make("circle", 99, 100, 100, 0, 45).size(), 96u);
  // A star has an inner point after each tip, so 48 numbers are 24 points, or 12 tips.
  EXPECT_EQ(DoorShapes::Make("star", 99, 100, 100, 0, 45).size(), 48u);
}

// Counts of 4 and 2 both give the upright rectangle rather than a shape standing on its corner. 13
// is past the polygon limit of 12 yet keeps its 13 points, and 60 stops at the circle's limit of
// 48.
TEST(DoorShapes, RegularStraightensByCornerCount) {
  struct Case {
    int64_t count;
    V want;
    size_t corners;
  } cases[] = {{4, {0, 0, 100, 0, 100, 60, 0, 60}, 4},
               {2, {0, 0, 100, 0, 100, 60, 0, 60}, 4},
               {3, {50, 0, 100, 60, 0, 60}, 3},
               {13, {}, 13},
               {60, {}, 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const V got = DoorShapes::Regular(c.count, 100, 60);
    EXPECT_EQ(got.size(), 2 * c.corners);
    // An empty want means that just the number of corners is checked for that row.
    if (!c.want.empty()) { EXPECT_EQ(got, c.want); }
  }
}

TEST(DoorShapes, WordsNamesAndDefaults) {
  const std::pair<const char*, const char*> kinds[] = {
      {"  estrella  ", "star"}, {"Rectángulo", "rect"}, {"poligono", "polygon"}, {"rhombus", "diamond"},
      {"círculo", "circle"},    {"flecha", "arrow"},     {"square", ""},         {"", ""}};
  // Surrounding spaces are dropped, and Spanish words match with or without their accents. An
  // unknown word gives an empty kind, which Make draws as a rectangle.
  for (const auto& [word, kind] : kinds) EXPECT_EQ(DoorShapes::KindFromWord(word), kind) << word;
  // Unknown words give -1 because 0 already means right.
  const std::pair<const char*, int64_t> ways[] = {{"right", 0},     {" abajo ", 90}, {"LEFT", 180},
                                                  {"arriba", 270}, {"square", -1},  {"", -1}};
  for (const auto& [word, turn] : ways) EXPECT_EQ(DoorShapes::DirectionFromWord(word), turn) << word;
  EXPECT_EQ(DoorShapes::Describe("polygon", 6), "6-corner polygon");
  EXPECT_EQ(DoorShapes::Describe("circle", 24), "24-point circle");
  // Describe doesn't apply the limits, so its number can exceed what Make draws: 99 here against
  // 12 tips.
  EXPECT_EQ(DoorShapes::Describe("star", 99), "99-point star") << "the count as passed";
  EXPECT_EQ(DoorShapes::Describe("arrow", 4), "arrow");
  EXPECT_EQ(DoorShapes::Describe("rect", 4), "rectangle");
  EXPECT_EQ(DoorShapes::Describe("", 0), "rectangle");
  EXPECT_EQ(DoorShapes::DefaultCount("circle"), 24);
  EXPECT_EQ(DoorShapes::DefaultCount("star"), 5);
  EXPECT_EQ(DoorShapes::DefaultCount("arrow"), 4);
  EXPECT_EQ(DoorShapes::DefaultThick("anything"), 45);
  // The bounds are crossed here: 5 is below the low bound 10, so 10 comes back although the high
  // bound is 1.
  EXPECT_EQ(DoorShapes::Clamp(5, 10, 1), 10) << "low is tested first";
  EXPECT_EQ(DoorShapes::Clamp(50, 10, 40), 40);
}

}  // namespace
