#include "mainwindow/roomview/RoomViewSlide.h"

namespace RoomViewSlide {

Step Compute(const Keys& k) {
  auto held = [&](int64_t raw) { return k.held && k.held(raw); };
  const int64_t step = k.editing ? (k.shift ? 10 : 1) : (k.alt ? 1 : 4);
  const bool vertical = k.code == 30 || k.code == 31;
  const bool up = vertical ? k.code == 30 : held(k.rawUp);
  const bool down = vertical ? k.code == 31 : held(k.rawDown);
  const bool horizontal = k.code == 28 || k.code == 29;
  const bool left = horizontal ? k.code == 28 : held(k.rawLeft);
  const bool right = horizontal ? k.code == 29 : held(k.rawRight);
  Step s;
  s.dy = (up ? -step : 0) + (down ? step : 0);
  s.dx = (left ? -step : 0) + (right ? step : 0);
  if (s.dx != 0 || s.dy != 0) return s;
  const struct {
    int64_t raw, dx, dy;
  } diagonals[] = {{kHome, -1, -1}, {kPageUp, 1, -1}, {kEnd, -1, 1}, {kPageDown, 1, 1}};
  for (const auto& d : diagonals)
    if (held(d.raw)) return {d.dx * step, d.dy * step, true};
  return s;
}

}  // namespace RoomViewSlide
