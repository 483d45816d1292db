#pragma once
// One row of a ThemedList: its cell texts and the flags its painter reads. The list owns
// its rows and shares them with the owner, who may change texts and flags at any time;
// a change that can move the row in the filter or the sort shows after ThemedList::Reload.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Variant.h"

class ThemedListRow {
public:
  virtual ~ThemedListRow() = default;

  // The cell at index, or "" for an index outside the cells.
  virtual std::string Cell(int64_t index) const {
    return index >= 0 && index < int64_t(Cells.size()) ? Cells[size_t(index)] : std::string();
  }

  bool Bold { false };
  std::vector<std::string> Cells;
  bool Dimmed { false };
  int64_t Flags { 0 };   // the owner's; the list never reads it
  bool HasTextColor { false };
  int64_t Number { 0 };  // the owner's; the list never reads it
  int64_t Order { 0 };   // the model index, renumbered by every view rebuild
  bool Selected { false };
  fw::Variant Tag;       // the owner's; the list never reads it
  fw::Color TextColor {};
};
