/*
 * Paints thick lines by walking an integer line and stamping a filled disc at each point visited.
 * StrokeLine joins the two, and WalkLine runs the same walk, so both visit identical points. Words
 * are overwritten in place, row by row, with the mask written at the same index when there is one.
 */
#include "graphics/PixelBrush.h"

#include <algorithm>
#include <cstdlib>

namespace PixelBrush {

namespace {
template <class Visit>
void walk(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Visit&& visit) {
  const int64_t dx = std::llabs(x1 - x0), dy = std::llabs(y1 - y0);
  const int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int64_t err = dx - dy, cx = x0, cy = y0;
  for (;;) {
    visit(cx, cy);
    if (cx == x1 && cy == y1) return;
    // Both tests use this one value, so x and y can step together. From (0, 0) to (3, 1), err
    // starts at 2 and the points are (0, 0), (1, 0), (2, 1), (3, 1).
    const int64_t e2 = 2 * err;
    if (e2 > -dy) err -= dy, cx += sx;
    if (e2 < dx) err += dx, cy += sy;
  }
}
}  // namespace

void WalkLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const std::function<void(int64_t, int64_t)>& visit) {
  walk(x0, y0, x1, y1, visit);
}

int64_t StampDisc(uint32_t* pixels, uint32_t* mask, int64_t w, int64_t h, int64_t cx, int64_t cy, int64_t r,
                  uint32_t pixelWord, uint32_t maskWord) {
  if (!pixels || w < 1 || h < 1) return 0;
  int64_t n = 0;
  const int64_t r2 = r * r;
  for (int64_t j = std::max<int64_t>(0, cy - r), je = std::min(h - 1, cy + r); j <= je; ++j) {
    const int64_t dj = (j - cy) * (j - cy);
    for (int64_t i = std::max<int64_t>(0, cx - r), ie = std::min(w - 1, cx + r); i <= ie; ++i) {
      // Radius 1 paints the centre and its four neighbours: a corner gives 1 + 1 = 2, above r2 =
      // 1.
      if ((i - cx) * (i - cx) + dj > r2) continue;
      pixels[j * w + i] = pixelWord;
      if (mask) mask[j * w + i] = maskWord;
      ++n;
    }
  }
  return n;
}

void StrokeLine(uint32_t* pixels, uint32_t* mask, int64_t w, int64_t h, int64_t x0, int64_t y0, int64_t x1,
                int64_t y1, int64_t r, uint32_t pixelWord, uint32_t maskWord) {
  // A line far outside the picture still walks only as far as it is long; the stamps
  // themselves clip to the picture.
  walk(x0, y0, x1, y1, [&](int64_t x, int64_t y) {
    if (x + r < 0 || y + r < 0 || x - r >= w || y - r >= h) return;
    StampDisc(pixels, mask, w, h, x, y, r, pixelWord, maskWord);
  });
}

}  // namespace PixelBrush
