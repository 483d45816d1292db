#pragma once
// What the layout helper shares with the room: grid snapping of spot drags and the
// cross-hair cursor of the room while the helper is open.
#include <cstdint>
#include <memory>

namespace fw {
class MouseCursor;
}

namespace Globals {
// The value on the grid of the step, the nearest line (halves away from zero); unchanged
// for a step of 0 or below.
int64_t LayoutSnap(int64_t value, int64_t step);
// The grid step while the layout helper is open, else 0.
int64_t LayoutSnapStep();
// The cross-hair, drawn once per run: four white arms with a black line down each and a
// clear square around the hot spot (15, 15).
std::shared_ptr<fw::MouseCursor> LayoutCursor();
}  // namespace Globals
