#pragma once
// The layout helper's outlines from pins, over plain values: the pins chosen from the list,
// the outline they give (two pins a rectangle, three to 64 the corners in dropping order),
// and the tests that refuse a tiny or self-crossing one with the reason to show.
#include <cstdint>
#include <string>
#include <vector>

namespace LayoutPins {

// The pins taken (all when none is selected, else the selected rows), in dropping order;
// a run of equal pins gives one point, and a last pin back on the first closes the shape.
void ChosenPins(const std::vector<int64_t>& pinsX, const std::vector<int64_t>& pinsY,
                const std::vector<bool>& rowSelected, std::vector<int64_t>& xs, std::vector<int64_t>& ys);
struct Outline {
  std::vector<int64_t> points;  // x0, y0, x1, y1, ... in room pixels; empty when refused
  std::string message;          // why it was refused
};
// The measure line between the two chosen pins (the two selected rows, or pins 1 and 2
// when there are two and none is selected), or the hint to pick two.
std::string Measure(const std::vector<int64_t>& pinsX, const std::vector<int64_t>& pinsY,
                    const std::vector<bool>& rowSelected);
Outline PinsOutline(const std::vector<int64_t>& xs, const std::vector<int64_t>& ys);
// Two edges of the closed polygon that are not neighbours meet.
bool PinsCross(const std::vector<int64_t>& xs, const std::vector<int64_t>& ys);
bool SegsMeet(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3, int64_t x4, int64_t y4);
bool OnSeg(int64_t px, int64_t py, int64_t qx, int64_t qy, int64_t rx, int64_t ry);
int64_t Orient(int64_t px, int64_t py, int64_t qx, int64_t qy, int64_t rx, int64_t ry);

}  // namespace LayoutPins
