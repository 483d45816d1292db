#include <cmath>
#include <cstdint>

#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"

uint64_t DoorInfo::NextShapeVersion() {
  static uint64_t last = 0;  // the loop's thread only, as every spot
  return ++last;
}

void DoorInfo::ShapeChanged() { mShapeVersion = NextShapeVersion(); }

void DoorInfo::doorPrep() {
  ShapeChanged();
  // The path object of the drawing binding stays empty on this platform; only the edges
  // are derived.
  int64_t last = int64_t(Points.size()) - 1;
  if (last < 2) return;
  int64_t minH = Points[1], maxH = Points[1], minV = Points[2], maxV = Points[2];
  for (int64_t i = 1; i <= last / 2; ++i) {
    int64_t h = Points[size_t(2 * i - 1)], v = Points[size_t(2 * i)];
    maxV = std::max(maxV, v);
    maxH = std::max(maxH, h);
    minV = std::min(minV, v);
    minH = std::min(minH, h);
  }
  // Places come from scripts and servers as they are: the sums saturate.
  auto sum = [](int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
  };
  LeftEdge = sum(x, minH);
  TopEdge = sum(y, minV);
  RightEdge = sum(x, maxH);
  BottomEdge = sum(y, maxV);
}

bool DoorInfo::IsWithin(int64_t h, int64_t v) const {
  int64_t last = int64_t(Points.size()) - 1;
  if (last < 4) return false;
  int64_t n = last / 2;
  double px = double(h) - double(x), py = double(v) - double(y);
  bool inside = false;
  int64_t j = n;
  for (int64_t i = 1; i <= n; ++i) {
    double hi = double(Points[size_t(2 * i - 1)]), vi = double(Points[size_t(2 * i)]);
    double hj = double(Points[size_t(2 * j - 1)]), vj = double(Points[size_t(2 * j)]);
    if ((vi > py) != (vj > py) && px < (hj - hi) * (py - vi) / (vj - vi) + hi) inside = !inside;
    j = i;
  }
  return inside;
}

void DoorInfo::ReCenterDoor() {
  int64_t L = int64_t(Points.size()) - 1;
  if (L < 2) return;  // no points: the location stays as it is
  int64_t sumH = 0, sumV = 0;
  for (int64_t i = 1; i + 1 <= L; i += 2) {
    Points[size_t(i)] += x;
    Points[size_t(i + 1)] += y;
    sumH += Points[size_t(i)];
    sumV += Points[size_t(i + 1)];
  }
  x = int64_t(double(sumH) / (double(L) / 2.0));
  y = int64_t(double(sumV) / (double(L) / 2.0));
  for (int64_t j = 1; j + 1 <= L; j += 2) {
    Points[size_t(j)] -= x;
    Points[size_t(j + 1)] -= y;
  }
  doorPrep();
}

namespace {
// A turned corner as an integer, held within what the sums of places can take (a huge
// outline or angle would otherwise make the cast undefined).
int64_t Corner(double v) {
  constexpr double kMax = double(int64_t(1) << 62);
  if (!(v == v)) return 0;
  return int64_t(std::trunc(std::clamp(v, -kMax, kMax)));
}
}  // namespace

void DoorInfo::Rotate(double degrees) {
  double cx = std::trunc(double(RightEdge + LeftEdge) / 2.0) - double(x);
  double cy = std::trunc(double(BottomEdge + TopEdge) / 2.0) - double(y);
  double turn = degrees * 0.017453292519943295;
  int64_t last = int64_t(Points.size()) - 1;
  for (int64_t i = 1; i <= last / 2; ++i) {
    double h = double(Points[size_t(2 * i - 1)]), v = double(Points[size_t(2 * i)]);
    double r = std::sqrt((v - cy) * (v - cy) + (h - cx) * (h - cx));
    if (r == 0) continue;  // a point on the pivot stays there
    double a = std::acos((h - cx) / r);
    if (v < cy) a = -a;
    a += turn;
    Points[size_t(2 * i - 1)] = Corner(cx + std::cos(a) * r);
    Points[size_t(2 * i)] = Corner(cy + std::sin(a) * r);
  }
  // The edges stay: turns one after another keep their pivot.
  ShapeChanged();
}

