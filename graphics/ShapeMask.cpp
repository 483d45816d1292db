/*
 * Turns a shape number and a rectangle into either a polyline to draw or a masked copy of a
 * picture. Both start from the unit outlines, which are scaled to the rectangle's half sizes
 * around its centre. OutlinePoints rotates the points forward, while ApplyShapeMask leaves the
 * shape upright and rotates each pixel backward before testing it. Circle, ellipse and square are
 * tested by formula, and star, heart and arrow by the Crossing polygon test.
 */
#include "graphics/ShapeMask.h"

#include <algorithm>
#include <cmath>

#include "graphics/PaneCopy.h"

namespace ShapeMask {

const std::vector<std::string>& ShapeNames() {
  static const std::vector<std::string> names = {"Circle", "Ellipse", "Square", "Star", "Heart", "Arrow"};
  return names;
}

namespace {

constexpr double kTurn = 6.28318530718;
constexpr double kPi = 3.14159265;

std::vector<UnitPoint> circle() {
  std::vector<UnitPoint> v;
  // 65 points for 64 steps: the last angle is a full turn, which closes the outline to within
  // float rounding.
  for (int i = 0; i <= 64; ++i) {
    const float t = float(i * kTurn / 64);
    v.push_back({float(std::cos(double(t))), float(std::sin(double(t)))});
  }
  return v;
}

std::vector<UnitPoint> heart() {
  std::vector<UnitPoint> v;
  for (int i = 0; i <= 64; ++i) {
    const double t = double(float(i * kTurn / 64));
    const double sn = double(float(std::sin(t))), cs = double(float(std::cos(t)));
    // Dividing by 17 fits the curve into the unit square, and the minus sign makes y point down.
    // At half a turn y is (13 + 5 - 2 + 1) / 17 = 1, the heart's tip on the bottom edge.
    v.push_back({float(16 * sn * sn * sn / 17),
                 float(-(13 * cs - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) / 17)});
  }
  return v;
}

std::vector<UnitPoint> star() {
  std::vector<UnitPoint> v;
  for (int i = 0; i <= 10; ++i) {
    // The first point is at -90 degrees, straight up, and each step turns 36 degrees. Even points
    // are tips and odd ones notches; the eleventh repeats the first.
    const float b = float((36 * i - 90) * kPi / 180);
    const double r = i % 2 ? 0.38 : 1.0;
    v.push_back({float(r * std::cos(double(b))), float(r * std::sin(double(b))), b, i % 2 == 1});
  }
  return v;
}

std::vector<UnitPoint> points(std::initializer_list<std::pair<float, float>> xy) {
  std::vector<UnitPoint> v;
  for (auto [x, y] : xy) v.push_back({x, y});
  return v;
}

}  // namespace

const std::vector<UnitPoint>& UnitOutline(int64_t shape) {
  static const std::vector<UnitPoint> table[kShapeCount] = {
      circle(),
      circle(),
      points({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}}),
      star(),
      heart(),
      points({{-1, -0.25f}, {0.6f, -0.25f}, {0.6f, -1}, {1, 0}, {0.6f, 1}, {0.6f, 0.25f}, {-1, 0.25f}, {-1, -0.25f}}),
  };
  static const std::vector<UnitPoint> none;
  return shape >= 0 && shape < kShapeCount ? table[shape] : none;
}

std::vector<Point> OutlinePoints(int64_t shape, int64_t left, int64_t top, int64_t right, int64_t bottom,
                                 float rotation) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const int64_t w = right - left, h = bottom - top;
  if (w < 2 || h < 2) return {};
  // The circle takes the shorter side and keeps the centre: (0, 0) to (100, 60) becomes (20, 0) to
  // (80, 60).
  if (shape == Circle) {
    const int64_t side = std::min(w, h);
    left = (left + right) / 2 - side / 2;
    top = (top + bottom) / 2 - side / 2;
    right = left + side;
    bottom = top + side;
  }
  const float cx = float((left + right) * 0.5), cy = float((top + bottom) * 0.5);
  const float rx = std::max(float((right - left) * 0.5), 1.0f), ry = std::max(float((bottom - top) * 0.5), 1.0f);
  const float a = float(double(rotation) * kPi / 180);
  const float c = float(std::cos(double(a))), s = float(std::sin(double(a)));
  const auto& unit = UnitOutline(shape);
  if (unit.size() < 2) return {};
  // One radius for both axes keeps the star regular in an oblong rectangle. With half sizes 50 and
  // 30 the tips lie at 30 and the notches at 11.4.
  const float R = rx <= ry ? rx : ry, innerR = float(double(R) * 0.38);
  std::vector<Point> out;
  out.reserve(unit.size());
  for (const UnitPoint& p : unit) {
    float ux = p.ux, uy = p.uy;
    if (shape == Star) {
      const double r = p.inner ? innerR : R;
      // Divided by rx here because the shared scaling below multiplies by it again; the same holds
      // for uy and ry.
      ux = float(r * std::cos(double(p.angle)) / double(rx));
      uy = float(r * std::sin(double(p.angle)) / double(ry));
    }
    const float ex = ux * rx, ey = uy * ry;
    const float px = (ex * c + cx) - ey * s, py = (ex * s + cy) + ey * c;
    // The conversion cuts toward zero and does not round.
    out.push_back({int64_t(px), int64_t(py)});
  }
  return out;
}

namespace {

// Even-odd crossing test against a closed polygon. An edge can only be crossed at a
// height within its own span, so the edges are sorted once into 1-pixel bands of height:
// a pixel tests the few edges of its band (a superset of those it can cross) instead of
// all of them, with the same arithmetic and so the same answer.
class Crossing {
public:
  Crossing(const std::vector<float>& X, const std::vector<float>& Y) {
    const int n = int(X.size());
    if (n == 0) return;
    lowY = *std::min_element(Y.begin(), Y.end());
    highY = *std::max_element(Y.begin(), Y.end());
    // One band for the started pixel and one spare at the end: a height of 10.5 gives 12 bands, 0
    // to 11.
    bands.resize(size_t(double(highY) - double(lowY)) + 2);
    // j trails k and starts at the last vertex, so the closing edge is made here and callers need
    // not repeat the first vertex.
    for (int k = 0, j = n - 1; k < n; j = k++) {
      const Edge e {X[k], Y[k], X[j], Y[j]};
      const double lo = std::min(Y[k], Y[j]) - double(lowY), hi = std::max(Y[k], Y[j]) - double(lowY);
      // An edge also goes into the band after its lower end, which leaves room for rounding: one
      // from 2.3 to 4.7 is listed in bands 2 to 5.
      for (size_t b = size_t(std::max(0.0, lo)), last = std::min(size_t(hi) + 1, bands.size() - 1); b <= last; ++b)
        bands[b].push_back(e);
    }
  }
  bool inside(float px, float py) const {
    if (bands.empty() || !(py >= lowY) || py > highY) return false;  // no edge spans it
    bool in = false;
    for (const Edge& e : bands[std::min(size_t(double(py) - double(lowY)), bands.size() - 1)]) {
      // Strict on one side only, so a vertex exactly at this height isn't counted twice when the
      // outline passes through it. A horizontal edge fails the test, which keeps the division
      // below from meeting zero.
      if ((e.yk > py) != (e.yj > py)) {
        const float num = (e.xj - e.xk) * (py - e.yk);
        const float xi = float(double(num) / double(e.yj - e.yk) + double(e.xk));
        // Counts the crossings to the right of the point; an odd number means inside.
        if (xi > px) in = !in;
      }
    }
    return in;
  }

private:
  struct Edge {
    float xk, yk, xj, yj;
  };
  float lowY = 0, highY = 0;
  std::vector<std::vector<Edge>> bands;
};

}  // namespace

std::shared_ptr<MyPicture> ApplyShapeMask(const std::shared_ptr<MyPicture>& picture, int64_t shape, int64_t x1,
                                          int64_t y1, int64_t x2, int64_t y2, float rotation) {
  if (!picture || picture->Width == 0 || picture->Height == 0) return picture;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  x1 = std::max<int64_t>(x1, 0);
  y1 = std::max<int64_t>(y1, 0);
  x2 = std::min(x2, picture->Width - 1);
  y2 = std::min(y2, picture->Height - 1);
  // Both corners are inclusive, so a difference of 2 spans three pixels.
  if (x2 - x1 < 2 || y2 - y1 < 2) return picture;
  // Squared after the clipping, so a circle reaching past the picture's edge shrinks and moves to
  // the middle of what is left.
  if (shape == Circle) {
    const int64_t s = std::min(x2 - x1, y2 - y1);
    const int64_t cxi = (x1 + x2) / 2, cyi = (y1 + y2) / 2;
    x1 = cxi - s / 2;
    x2 = x1 + s;
    y1 = cyi - s / 2;
    y2 = y1 + s;
  }
  const pane_copy::Source src = pane_copy::Read(*picture);
  uint32_t* out = nullptr;
  auto result = pane_copy::NewResult(*picture, src, out);
  if (!out) return result;

  const float cx = float((x1 + x2) * 0.5), cy = float((y1 + y2) * 0.5);
  const float rx = std::max(float((x2 - x1) * 0.5), 1.0f), ry = std::max(float((y2 - y1) * 0.5), 1.0f);

  // The polygon shapes' vertices, once a call.
  std::vector<float> X, Y;
  const auto& unit = UnitOutline(shape);
  if (shape == Star) {
    const float r = std::min(rx, ry), inner = float(double(r) * 0.38);
    // Ten points are enough, as Crossing closes the polygon itself.
    for (size_t i = 0; i < 10; ++i) {
      const double radius = unit[i].inner ? inner : r;
      X.push_back(float(double(cx) + radius * std::cos(double(unit[i].angle))));
      Y.push_back(float(double(cy) + radius * std::sin(double(unit[i].angle))));
    }
  } else if (shape == Heart || shape == Arrow) {
    const size_t n = shape == Heart ? 65 : 7;
    for (size_t i = 0; i < n; ++i) {
      X.push_back(unit[i].ux * rx + cx);
      Y.push_back(unit[i].uy * ry + cy);
    }
  }
  // Empty for circle, ellipse and square, which don't consult it.
  const Crossing crossing(X, Y);

  // The angle is negated because the pixel is turned back to the upright shape. At 90 degrees a
  // pixel 10 to the right of the centre is tested as the one 10 above it, so the shape's top shows
  // on the right: a clockwise turn.
  const float a = float(-double(rotation) * kPi / 180);
  const float ca = float(std::cos(double(a))), sa = float(std::sin(double(a)));
  const bool turned = rotation != 0;
  // Half sizes of the upright box around the turned rectangle: 40 by 10 turned by 90 degrees needs
  // about 10 by 40. Pixels outside this box are cleared without the shape test.
  const float ex = rx * std::fabs(ca) + ry * std::fabs(sa), ey = rx * std::fabs(sa) + ry * std::fabs(ca);
  const int64_t xmin = std::max<int64_t>(int64_t(cx - ex), 0), xmax = std::min<int64_t>(int64_t(cx + ex), src.width - 1);
  const int64_t ymin = std::max<int64_t>(int64_t(cy - ey), 0), ymax = std::min<int64_t>(int64_t(cy + ey), src.height - 1);
  const float fx1 = float(x1), fx2 = float(x2), fy1 = float(y1), fy2 = float(y2);

  auto inside = [&](int64_t x, int64_t y) {
    float px = float(x), py = float(y);
    if (turned) {
      const float dx = float(double(x) - double(cx)), dy = float(double(y) - double(cy));
      px = cx + dx * ca - dy * sa;
      py = cy + dx * sa + dy * ca;
    }
    switch (shape) {
      case Circle:
      case Ellipse: {
        const float u = (px - cx) / rx, v = (py - cy) / ry;
        return u * u + v * v <= 1.0f;
      }
      case Square: return fx1 <= px && px <= fx2 && fy1 <= py && py <= fy2;
      case Star:
      case Heart:
      case Arrow: return crossing.inside(px, py);
      default: return false;
    }
  };
  for (int64_t y = 0; y < src.height; ++y) {
    const bool rowIn = y >= ymin && y <= ymax;
    for (int64_t x = 0; x < src.width; ++x) {
      const int64_t i = y * src.width + x;
      // The box checks come first so that the costlier inside runs only where the shape can be.
      // Pixels outside still have to be written, which is why the loops cover the whole picture.
      out[i] = rowIn && x >= xmin && x <= xmax && inside(x, y) ? src.At(i) : 0u;
    }
  }
  return result;
}

}  // namespace ShapeMask
