#pragma once
// The one conversion from canvas pixels to room pixels: divide by the room's zoom and
// truncate toward zero (so -3 at zoom 2 is -1, not -2). A zoom of 0 or less, as a broken
// saved setting can restore, counts as 1 so that nothing divides by zero or flips over.
#include <cstdint>

namespace RoomZoom {
inline double Usable(double zoom) { return zoom > 0 ? zoom : 1.0; }
inline int64_t CanvasToRoom(double canvas, double zoom) { return int64_t(canvas / Usable(zoom)); }
}  // namespace RoomZoom
