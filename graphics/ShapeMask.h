#pragma once
// The editor's crop shapes: circle, ellipse, square, star, heart and arrow. One table of
// unit outlines feeds both the dialog's drawn outline and the mask's vertex tables; the
// two keep their own arithmetic (a float outline against polygon vertices and a crossing
// test). Pure functions: no state, no window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MyPicture;

namespace ShapeMask {

enum Shape : int64_t { Circle = 0, Ellipse = 1, Square = 2, Star = 3, Heart = 4, Arrow = 5 };
inline constexpr int64_t kShapeCount = 6;
// The popup's rows, in shape order.
const std::vector<std::string>& ShapeNames();

// One point of a unit outline (y pointing down). The star's points are radial: an angle
// in radians and whether it is an inner point (0.38 of the outer radius); its ux, uy are
// the same point at radius 1.
struct UnitPoint {
  float ux = 0, uy = 0;
  float angle = 0;
  bool inner = false;
};
// The closed outline of a shape (its last point repeats the first); empty for any other
// number.
const std::vector<UnitPoint>& UnitOutline(int64_t shape);

struct Point {
  int64_t x = 0, y = 0;
};
// The outline the dialog draws for the shape in the rectangle (either corner order),
// turned clockwise by rotation degrees about its centre: empty for a rectangle under 2
// pixels a side or an unknown shape.
std::vector<Point> OutlinePoints(int64_t shape, int64_t x1, int64_t y1, int64_t x2, int64_t y2, float rotation);

// A copy of picture with every pixel outside the shape cleared to transparent black
// (inside pixels keep colour and alpha exactly). The rectangle is clipped to the
// picture first; picture itself comes back when it is nil or empty, or when the clipped
// rectangle is under 2 pixels a side. An unknown shape clears everything.
std::shared_ptr<MyPicture> ApplyShapeMask(const std::shared_ptr<MyPicture>& picture, int64_t shape, int64_t x1,
                                          int64_t y1, int64_t x2, int64_t y2, float rotation);

}  // namespace ShapeMask
