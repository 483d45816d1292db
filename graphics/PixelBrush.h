#pragma once
// The pixel editors' round brush: a disc of whole pixels stamped at every point of an
// integer line, written straight into 0xAARRGGBB words (and, when there is one, into the
// grey mask beside them). Stamps replace pixels; nothing is blended.
#include <cstdint>
#include <functional>

namespace PixelBrush {

// Radius of the disc a pen of that size paints: size div 2, at least 1.
inline int64_t RadiusForPen(int64_t penSize) { return penSize / 2 < 1 ? 1 : penSize / 2; }

// Every point of the integer line from (x0, y0) to (x1, y1), both ends included, in
// order; the classic error walk.
void WalkLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const std::function<void(int64_t, int64_t)>& visit);

// The pixels (i, j) of the w × h area with (i − cx)² + (j − cy)² ≤ r², row by row; those
// outside the area are skipped. Returns how many pixels were written.
int64_t StampDisc(uint32_t* pixels, uint32_t* mask, int64_t w, int64_t h, int64_t cx, int64_t cy, int64_t r,
                  uint32_t pixelWord, uint32_t maskWord);

// The disc stamped at every point of the line.
void StrokeLine(uint32_t* pixels, uint32_t* mask, int64_t w, int64_t h, int64_t x0, int64_t y0, int64_t x1,
                int64_t y1, int64_t r, uint32_t pixelWord, uint32_t maskWord);

}  // namespace PixelBrush
