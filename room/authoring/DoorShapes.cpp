/*
 * Turns a shape word and a few numbers into the corners of a spot outline. Make has unitCorners
 * lay the corners out around the centre of a unit square, turns them there, then measures their
 * extent and stretches it to the requested box. Because the fit comes last, a turned shape still
 * reaches all four sides. The word tables turn typed words into the kind names and angles Make
 * takes.
 */
#include "room/authoring/DoorShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/base/String.h"

namespace DoorShapes {
namespace {
constexpr double kPi = 3.14159265358979323846;
bool is(std::string_view a, const char* b) { return fw::String::Equals(a, b); }

// The corners in the unit square, before turning and fitting. Kept in a buffer of the
// largest size any kind needs (a 12-point star or a 48-corner circle), so Make allocates
// only its result.
struct Corners {
  // add checks no bound: the clamps in unitCorners keep n within 48, so raising a limit there
  // means enlarging these arrays.
  double x[48], y[48];
  int n { 0 };
  void add(double cx, double cy) {
    x[n] = cx;
    y[n] = cy;
    ++n;
  }
};

void unitCorners(std::string_view kind, int64_t count, double w, Corners& c) {
  if (is(kind, "polygon") || is(kind, "circle")) {
    const int64_t n = is(kind, "polygon") ? Clamp(count, 3, 12) : Clamp(count, 8, 48);
    for (int64_t i = 0; i < n; ++i) {
      // Starting at -90 degrees puts the first corner at the top middle, (0.5, 0); with y growing
      // downwards the rest follow clockwise.
      const double a = (double(2 * i) * kPi) / double(n) + (-kPi / 2);
      c.add(0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a));
    }
  } else if (is(kind, "star")) {
    const int64_t n = Clamp(count, 3, 12);
    for (int64_t i = 0; i < 2 * n; ++i) {
      // Even steps lie on the outer radius, odd ones on the inner: w = 0.45 gives 0.5 and 0.225.
      const double r = i % 2 == 0 ? 0.5 : 0.5 * w;
      const double a = (double(i) * kPi) / double(n) + (-kPi / 2);
      c.add(0.5 + std::cos(a) * r, 0.5 + std::sin(a) * r);
    }
  } else if (is(kind, "arrow")) {
    const double xs[] = {0, 0.6, 0.6, 1, 0.6, 0.6, 0};
    // The shaft is centred on the middle line: w = 0.45 runs it from 0.275 to 0.725. The tip at
    // (1, 0.5) makes an unturned arrow point right.
    const double ys[] = {(1 - w) / 2, (1 - w) / 2, 0, 0.5, 1, (1 + w) / 2, (1 + w) / 2};
    for (int i = 0; i < 7; ++i) c.add(xs[i], ys[i]);
  } else if (is(kind, "diamond")) {
    c.add(0.5, 0), c.add(1, 0.5), c.add(0.5, 1), c.add(0, 0.5);
  } else {
    c.add(0, 0), c.add(1, 0), c.add(1, 1), c.add(0, 1);
  }
}
}  // namespace

int64_t Clamp(int64_t value, int64_t low, int64_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

std::vector<int64_t> Make(std::string_view kind, int64_t count, int64_t width, int64_t height, double turn,
                          int64_t thickness) {
  // Regular passes 0, which becomes 10 percent here; none of its kinds reads w.
  const double w = double(Clamp(thickness, 10, 90)) / 100.0;
  Corners c;
  unitCorners(kind, count, w, c);
  // With y downwards a positive turn is clockwise: 90 takes the arrow's tip from (1, 0.5) to (0.5,
  // 1), matching "down" in DirectionFromWord.
  const double t = kPi * turn / 180.0;
  if (t != 0) {
    const double co = std::cos(t), si = std::sin(t);
    for (int i = 0; i < c.n; ++i) {
      const double dx = c.x[i] - 0.5, dy = c.y[i] - 0.5;
      c.x[i] = 0.5 + co * dx - si * dy;
      c.y[i] = 0.5 + si * dx + co * dy;
    }
  }
  // Reading corner 0 is sound because every kind adds at least three corners.
  double minX = c.x[0], maxX = c.x[0], minY = c.y[0], maxY = c.y[0];
  for (int i = 1; i < c.n; ++i) {
    minX = std::min(minX, c.x[i]), maxX = std::max(maxX, c.x[i]);
    minY = std::min(minY, c.y[i]), maxY = std::max(maxY, c.y[i]);
  }
  // The floor keeps the divisions below from dividing by zero.
  const double spanX = std::max(1e-9, maxX - minX), spanY = std::max(1e-9, maxY - minY);
  std::vector<int64_t> out;
  out.reserve(size_t(2 * c.n));
  for (int i = 0; i < c.n; ++i) {
    // A three-corner polygon spans 0.067 to 0.933 across and 0 to 0.75 down; in a 100 by 100 box
    // it becomes (50, 0), (100, 100), (0, 100).
    out.push_back(std::llround((c.x[i] - minX) / spanX * double(width)));
    out.push_back(std::llround((c.y[i] - minY) / spanY * double(height)));
  }
  return out;
}

std::vector<int64_t> Regular(int64_t count, int64_t width, int64_t height) {
  // Four corners can't go to "polygon", whose first corner is at the top middle: that would give a
  // diamond.
  if (count == 4 || count < 3) return Make("rect", 4, width, height, 0, 0);
  if (count <= 12) return Make("polygon", count, width, height, 0, 0);
  return Make("circle", Clamp(count, 13, 48), width, height, 0, 0);
}

int64_t DefaultCount(std::string_view kind) {
  if (is(kind, "polygon") || is(kind, "star")) return 5;
  if (is(kind, "circle")) return 24;
  return 4;
}

// One value for all kinds, as only the star and the arrow use a thickness.
int64_t DefaultThick(std::string_view) { return 45; }

std::string Describe(std::string_view kind, int64_t count) {
  if (is(kind, "polygon")) return std::to_string(count) + "-corner polygon";
  if (is(kind, "star")) return std::to_string(count) + "-point star";
  if (is(kind, "circle")) return std::to_string(count) + "-point circle";
  if (is(kind, "arrow")) return "arrow";
  if (is(kind, "diamond")) return "diamond";
  return "rectangle";
}

std::string KindFromWord(std::string_view word) {
  static const struct {
    const char* word;
    const char* kind;
  } kWords[] = {{"rect", "rect"},       {"rectangle", "rect"}, {"rectangulo", "rect"},    {"rectángulo", "rect"},
                {"polygon", "polygon"}, {"poligono", "polygon"}, {"polígono", "polygon"}, {"star", "star"},
                {"estrella", "star"},   {"arrow", "arrow"},    {"flecha", "arrow"},       {"diamond", "diamond"},
                {"rhombus", "diamond"}, {"rombo", "diamond"},  {"circle", "circle"},      {"circulo", "circle"},
                {"círculo", "circle"}};
  const std::string w = fw::String::Trim(word);
  for (const auto& e : kWords)
    if (is(w, e.word)) return e.kind;
  return {};
}

// 0 is a real answer, right, so callers must test for -1 and not for zero.
int64_t DirectionFromWord(std::string_view word) {
  static const struct {
    const char* word;
    int64_t turn;
  } kWords[] = {{"right", 0},  {"derecha", 0},    {"down", 90}, {"abajo", 90},
                {"left", 180}, {"izquierda", 180}, {"up", 270},  {"arriba", 270}};
  const std::string w = fw::String::Trim(word);
  for (const auto& e : kWords)
    if (is(w, e.word)) return e.turn;
  return -1;
}

}  // namespace DoorShapes
