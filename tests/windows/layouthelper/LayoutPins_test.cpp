// Outlines from the layout pins: rectangles, corners in order, and the refusals.
#include "windows/layouthelper/LayoutPins.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/Strings.h"

using namespace LayoutPins;

namespace {
// Checks how layout pins become a door outline or a refusal, and how two pins are measured. The
// helpers turn pairs into the parallel x and y lists the functions expect, then run ChosenPins and
// PinsOutline in that order, as the second works on the pins the first selected. A result carries
// either points or a message, so both are compared in each table row. The segment tests cover the
// geometry of crossing and touching lines.
struct Pins {
  std::vector<int64_t> x, y;
};
Pins pins(std::initializer_list<std::pair<int64_t, int64_t>> points) {
  Pins p;
  for (auto [x, y] : points) p.x.push_back(x), p.y.push_back(y);
  return p;
}
// With no selection given every pin is used, which the refusal table relies on.
Outline outline(std::initializer_list<std::pair<int64_t, int64_t>> points, std::vector<bool> selected = {}) {
  const Pins all = pins(points);
  std::vector<int64_t> xs, ys;
  ChosenPins(all.x, all.y, selected, xs, ys);
  return PinsOutline(xs, ys);
}
}  // namespace

TEST(LayoutPins, OutlinesAndTheirRefusals) {
  const std::string few = Strings::layoutPinsFew(), small = Strings::layoutPinsSmall(), cross = Strings::layoutPinsCross();
  struct Case {
    std::initializer_list<std::pair<int64_t, int64_t>> pins;
    std::vector<int64_t> points;
    std::string message;
  } cases[] = {
      {{{10, 10}, {50, 40}}, {10, 10, 50, 10, 50, 40, 10, 40}, ""},
      {{{10, 10}, {13, 40}}, {}, small},                           // width 3
      {{{10, 10}, {14, 40}}, {10, 10, 14, 10, 14, 40, 10, 40}, ""},  // width 4
      {{{7, 7}, {7, 7}}, {}, few},                                 // one point left
      {{{0, 0}, {4, 0}, {0, 4}}, {}, small},                       // area 8
      {{{0, 0}, {8, 0}, {0, 4}}, {0, 0, 8, 0, 0, 4}, ""},          // area 16
      {{{0, 0}, {10, 0}, {20, 0}}, {}, small},                     // no height
      {{{0, 0}, {20, 0}, {0, 10}, {10, 10}}, {}, cross},
      {{{0, 0}, {20, 0}, {10, 10}, {0, 10}}, {0, 0, 20, 0, 10, 10, 0, 10}, ""},
      {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}, {}, small},           // the bow-tie's area is 0
      {{{0, 0}, {20, 0}, {20, 20}, {10, 0}}, {}, cross},           // a pin on an earlier edge
      {{{0, 0}, {20, 0}, {20, 20}, {0, 0}}, {0, 0, 20, 0, 20, 20}, ""},  // the last pin closes it
  };
  // Two pins are opposite corners of a rectangle; three or more are corners in the order given.
  // Repeated pins go before counting, so (7,7) twice is too few. The triangle with legs of 4 has
  // area 8 and is too small, while legs of 8 and 4 give 16 and pass. Size is judged before
  // crossing, which is why the bow-tie, whose signed halves cancel to 0, is refused as small.
  for (const auto& c : cases) {
    const auto got = outline(c.pins);
    EXPECT_EQ(got.points, c.points) << c.message;
    EXPECT_EQ(got.message, c.message);
  }
}

TEST(LayoutPins, CountsAndChosenRows) {
  std::vector<int64_t> xs, ys;
  // The pins lie on a circle of radius 900, about 87 apart, so cutting to whole numbers leaves
  // them distinct and the outline free of crossings. Their count is then the sole reason for a
  // refusal.
  for (int i = 0; i < 65; ++i) {
    const double a = 6.283185307179586 * i / 65;
    xs.push_back(int64_t(1000 + 900 * std::cos(a)));
    ys.push_back(int64_t(1000 + 900 * std::sin(a)));
  }
  EXPECT_EQ(PinsOutline(xs, ys).message, Strings::layoutPinsFew()) << "65 pins";
  xs.pop_back(), ys.pop_back();
  // Two numbers per corner: 64 corners make 128.
  EXPECT_EQ(PinsOutline(xs, ys).points.size(), 128u) << "64 pins pass";
  // Rows 1 and 3 of five: those two pins, a rectangle.
  const auto two = outline({{0, 0}, {10, 10}, {5, 5}, {40, 30}, {2, 2}}, {false, true, false, true, false});
  EXPECT_EQ(two.points, (std::vector<int64_t> {10, 10, 40, 10, 40, 30, 10, 30}));
}

TEST(LayoutPins, SegmentsMeetWhenTheyCrossOrTouch) {
  EXPECT_TRUE(SegsMeet(0, 0, 10, 10, 0, 10, 10, 0));
  EXPECT_TRUE(SegsMeet(0, 0, 10, 0, 5, 0, 5, 5)) << "an end on the other";
  EXPECT_TRUE(SegsMeet(0, 0, 10, 0, 5, 0, 15, 0)) << "collinear overlap";
  // Lying on the same line is not enough: these segments leave a gap from 10 to 11.
  EXPECT_FALSE(SegsMeet(0, 0, 10, 0, 11, 0, 15, 0));
  EXPECT_FALSE(SegsMeet(0, 0, 10, 0, 0, 1, 10, 1));
  // The result is the sign of the cross product: 10 * 5 - 0 * 5 = 50 gives 1, the mirrored point
  // gives -1, and a point on the line gives 0 even beyond the segment's end.
  EXPECT_EQ(Orient(0, 0, 10, 0, 5, 5), 1);
  EXPECT_EQ(Orient(0, 0, 10, 0, 5, -5), -1);
  EXPECT_EQ(Orient(0, 0, 10, 0, 20, 0), 0);
}

TEST(LayoutPins, TheMeasureLineNeedsExactlyTwoChosenPins) {
  const std::string hint = Strings::layoutMeasureHint();
  struct Case {
    std::initializer_list<std::pair<int64_t, int64_t>> pins;
    std::vector<bool> selected;
    std::string text;
  } cases[] = {
      {{{10, 10}, {13, 14}}, {}, "Pins 1 to 2: 3 x 4, distance 5"},  // two, none selected
      {{{10, 10}, {13, 14}, {0, 0}}, {}, hint},                      // three, none selected
      {{{10, 10}, {0, 0}, {13, 14}}, {true, false, true}, "Pins 1 to 3: 3 x 4, distance 5"},
      {{{50, 0}, {0, 0}, {10, 10}}, {false, true, true}, "Pins 2 to 3: 10 x 10, distance 14"},
      {{{10, 10}, {13, 14}, {0, 0}}, {true, false, false}, hint},  // one selected
      {{{10, 10}, {13, 14}, {0, 0}}, {true, true, true}, hint},    // three selected
      {{{10, 10}}, {}, hint},
  };
  // Pins are named by their row counted from 1, so choosing the first and third gives "Pins 1 to
  // 3". With nothing selected, two pins in total are measured. Distances are whole numbers: 10 x
  // 10 is 14.14 and reads 14.
  for (const auto& c : cases) {
    const Pins p = pins(c.pins);
    EXPECT_EQ(Measure(p.x, p.y, c.selected), c.text) << c.pins.size() << " pins";
  }
}
