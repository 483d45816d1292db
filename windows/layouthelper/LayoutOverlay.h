#pragma once
// The layout helper's overlay signature: one text of everything the room's grid and spot
// labels depend on; the helper repaints the room when it changes between two polls.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DoorInfo;

namespace LayoutOverlay {
struct Options {
  bool numbers { true }, names { true };
  int64_t gridStep { 0 };
  bool authoring { false };      // authoring mode on, with the Operator menu in the bar
  int64_t selectedSpot { -1 };   // the index selected for authoring
};
std::string OverlaySig(int64_t roomId, const Options& options, const std::vector<std::shared_ptr<DoorInfo>>& spots);
// The grid popup's step of a row (0 "Off", 10, 25, 50), and the row a step shows.
int64_t GridStepOfRow(int64_t row);
int64_t GridRowOfStep(int64_t step);
// The stored labels: bit 0 numbers, bit 1 names.
int64_t LabelsPref(bool numbers, bool names);
}  // namespace LayoutOverlay
