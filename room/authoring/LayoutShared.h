#pragma once
// What the layout helper shares with the room: grid snapping of spot drags and the
// cross-hair cursor of the room while the helper is open.
#include <cstdint>
#include <memory>

namespace fw {
class MouseCursor;
}
class TheRoom;

namespace Globals {
// The value on the grid of the step, the nearest line (halves away from zero); unchanged
// for a step of 0 or below.
int64_t LayoutSnap(int64_t value, int64_t step);
// The grid step while the layout helper is open, else 0.
int64_t LayoutSnapStep();
// The cross-hair, drawn once per run: four white arms with a black line down each and a
// clear square around the hot spot (15, 15).
std::shared_ptr<fw::MouseCursor> LayoutCursor();

// ---- the layout pins: one list, for one room object and room id at a time
// There are pins, and they were placed in this room object at its present room id.
bool LayoutPinsIn(const TheRoom& room);
// A pin appended (the list emptied first when it belonged to another room), drawn at once.
void LayoutAddPin(TheRoom& room, int64_t x, int64_t y);
// The pin at index (0 to the last) removed; the later pins are numbered anew.
void LayoutRemovePin(int64_t index);
// Every pin removed, and the room they were in repainted.
void LayoutClearPins();
}  // namespace Globals
