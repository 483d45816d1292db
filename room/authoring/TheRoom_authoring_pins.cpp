// A script's spot pin: a spot pinned below (negative pin) or above (positive) keeps its
// group in the local spot list (the regrouping is the paint's); client state only.
#include "room/TheRoom.h"

void TheRoom::SetSpotPin(const std::shared_ptr<DoorInfo>& spot, int64_t pin) {
  if (!spot) return;
  spot->pinLayer = static_cast<int8_t>(static_cast<uint8_t>(pin & 0xFF));
  ApplyDoorPins();
  spot->prepDraw(false);
  // A script may pin at every pass of a loop: at once after a quiet moment, else by the flush.
  PAINTnowAtMostOncePerPeriod();
}
