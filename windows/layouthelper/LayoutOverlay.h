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
// The signatures are built at every poll over every spot: numbers go on in place.
void AppendNumber(std::string& s, int64_t v);
std::string OverlaySig(int64_t roomId, const Options& options, const std::vector<std::shared_ptr<DoorInfo>>& spots);
// What a signature was built from, kept so that an idle poll compares numbers instead of
// building the text again: the same values always give the same text.
class SigInputs {
public:
  bool Same(int64_t roomId, const Options& options, const std::vector<std::shared_ptr<DoorInfo>>& spots) const;
  void Take(int64_t roomId, const Options& options, const std::vector<std::shared_ptr<DoorInfo>>& spots);
  void Clear() { valid_ = false; }

private:
  bool valid_ { false };
  std::vector<int64_t> numbers_;
  std::vector<std::string> names_;
};
// The grid popup's step of a row (0 "Off", 10, 25, 50), and the row a step shows.
int64_t GridStepOfRow(int64_t row);
int64_t GridRowOfStep(int64_t step);
// The stored labels: bit 0 numbers, bit 1 names.
int64_t LabelsPref(bool numbers, bool names);
}  // namespace LayoutOverlay
