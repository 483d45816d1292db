#include "room/model/DoorInfo.h"
#include "windows/layouthelper/LayoutOverlay.h"

namespace LayoutOverlay {

std::string OverlaySig(int64_t roomId, const Options& o, const std::vector<std::shared_ptr<DoorInfo>>& spots) {
  std::string sig = std::to_string(roomId) + "|" + (o.numbers ? "1" : "0") + (o.names ? "1" : "0") +
                    std::to_string(o.gridStep);
  if (!o.numbers && !o.names) return sig;
  if (o.authoring) sig += "|" + std::to_string(o.selectedSpot);
  for (const auto& d : spots) {
    if (!d) continue;
    sig += "|" + std::to_string(d->id) + "\t" + d->name + "\t" + std::to_string(d->x) + "," + std::to_string(d->y);
    for (size_t i = 1; i < d->Points.size(); ++i) sig += "," + std::to_string(d->Points[i]);
  }
  return sig;
}

int64_t GridStepOfRow(int64_t row) {
  static constexpr int64_t kSteps[4] = {0, 10, 25, 50};
  return row >= 0 && row < 4 ? kSteps[row] : -1;
}

int64_t GridRowOfStep(int64_t step) { return step == 10 ? 1 : step == 25 ? 2 : step == 50 ? 3 : 0; }

int64_t LabelsPref(bool numbers, bool names) { return (names ? 2 : 0) + (numbers ? 1 : 0); }

}  // namespace LayoutOverlay
