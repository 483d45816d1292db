// The layout helper's overlay options and their signature; the window's handlers repaint
// nothing: the next poll sees the signature change.
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "room/model/DoorInfo.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/layouthelper/LayoutHelper.h"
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

// ---- the window's options: none of them repaints; the next poll sees the signature change

void LayoutHelper::chkNumbers_Action() {
  Globals::LayoutShowNumbers = chkNumbers()->Value();
  Pref::layoutHelperLabels = LayoutOverlay::LabelsPref(Globals::LayoutShowNumbers, Globals::LayoutShowNames);
}

void LayoutHelper::chkNames_Action() {
  Globals::LayoutShowNames = chkNames()->Value();
  Pref::layoutHelperLabels = LayoutOverlay::LabelsPref(Globals::LayoutShowNumbers, Globals::LayoutShowNames);
}

void LayoutHelper::popGrid_Open() {
  auto menu = popGrid();
  menu->DeleteAllRows();
  for (const std::string& text : {Strings::layoutGridOff(), std::string("10 px"), std::string("25 px"), std::string("50 px")})
    menu->AddRow(text);
  menu->SetListIndex(LayoutOverlay::GridRowOfStep(Globals::LayoutGridStep));
}

void LayoutHelper::popGrid_Change() {
  const int64_t step = LayoutOverlay::GridStepOfRow(popGrid()->ListIndex());
  if (step >= 0) Globals::LayoutGridStep = step;
}
