#pragma once
// Check marks of the shared main bar that are also program state read by the room (names,
// doors, operator): setting a mark here keeps RoomViewState and the item in step, so no
// drawing or input rule has to read a widget.
#include <cstdint>
#include <memory>
#include <string>

namespace fw { class MenuItem; }

namespace MenuState {
// The item of the shared bar by name; "Soundvolume0" to "Soundvolume10" name the steps.
std::shared_ptr<fw::MenuItem> Item(const std::string& name);
bool Checked(const std::string& name);
// Sets the mark (when the bar has the item) and the state it stands for.
void SetChecked(const std::string& name, bool on);
// The mark turned over; the new value.
bool Flip(const std::string& name);
// The item's whole-number tag (the selected spot's id, say); -1 for none or another kind.
int64_t TagNumber(const std::shared_ptr<fw::MenuItem>& item);
}  // namespace MenuState
