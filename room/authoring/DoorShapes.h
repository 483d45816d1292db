#pragma once
// Spot outlines from a small shape generator: rectangle, regular polygon, star, arrow,
// diamond and circle, optionally turned, always stretched to fill a width by height box
// exactly. Outlines are flat lists x0, y0, x1, y1, ... from the box's top-left corner.
// Also the words of the "~doorshape" command (English and Spanish) and the names its
// confirmation shows. No state; every call builds its result afresh.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace DoorShapes {

// Corner count limits: polygons and stars 3..12 (a star of n has 2n corners), circles
// 8..48; thickness (star inner radius, arrow shaft) 10..90 percent. Any kind that is none
// of the six words is the rectangle. Coordinates round half away from zero.
std::vector<int64_t> Make(std::string_view kind, int64_t count, int64_t width, int64_t height, double turn,
                          int64_t thickness);
// The outline of that many corners a spot straightened: a rectangle for 4 (or under 3), a
// polygon for 3 and 5..12, a circle of 13..48 corners above.
std::vector<int64_t> Regular(int64_t count, int64_t width, int64_t height);
int64_t DefaultCount(std::string_view kind);
int64_t DefaultThick(std::string_view kind);
std::string Describe(std::string_view kind, int64_t count);
// The kind a word names, empty for none; the turn of a direction word, -1 for none.
std::string KindFromWord(std::string_view word);
int64_t DirectionFromWord(std::string_view word);
int64_t Clamp(int64_t value, int64_t low, int64_t high);

}  // namespace DoorShapes
