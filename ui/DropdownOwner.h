#pragma once
// A control that opens the shared themed dropdown list. The list copies the owner's rows
// through ItemsSnapshot and hands the chosen row back through ChooseIndex; it keeps no
// other link to the owner than the owner control it holds while open.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {
class Control;
}

class DropdownOwner {
public:
  virtual ~DropdownOwner() = default;
  virtual std::vector<std::string> ItemsSnapshot() const = 0;
  virtual void ChooseIndex(int64_t index) = 0;
  // The row to highlight when the list opens; -1 for none.
  virtual int64_t HighlightedRow() const { return -1; }
};

namespace Dropdown {
// Opens the list for the owner (a control that is a DropdownOwner) with its top-left
// corner at a screen position and at least minWidth wide. The custom controls install it;
// unset, no list opens.
inline std::function<void(const std::shared_ptr<fw::Control>& owner, int64_t screenLeft, int64_t screenTop,
                          int64_t minWidth)>
    Present;
}  // namespace Dropdown
