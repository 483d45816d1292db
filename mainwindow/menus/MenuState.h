#pragma once
// The shared main bar's check marks and tags that are program state (RoomViewState: names,
// doors, operator, drawing, authoring and its selected spot, picture drag and its grab
// record, coordinates, room info). Both ways: the setters here change the item and the
// state together, and the bar tells every change of those items (whoever made it) and of
// its shape (the Operator menu put in or taken out) so that the state follows. Room
// drawing and input read only the state.
#include <cstdint>
#include <memory>
#include <string>

namespace fw { class MenuItem; }

namespace MenuState {
// The item of the shared bar by name; "Soundvolume0" to "Soundvolume10" name the steps.
std::shared_ptr<fw::MenuItem> Item(const std::string& name);
bool Checked(const std::string& name);
// Sets the mark (when the bar has the item) and the state it stands for; an Operator menu
// mark with the menu not in the bar stays off.
void SetChecked(const std::string& name, bool on);
// The mark turned over; the new value.
bool Flip(const std::string& name);
// The item's whole-number tag (the selected spot's id, say); -1 for none or another kind.
int64_t TagNumber(const std::shared_ptr<fw::MenuItem>& item);
// The spot selected for authoring (the authoring item's tag) and the picture grab record
// (the Drag Images item's tag).
void SetAuthoringSpot(int64_t index);
void SetPictureGrab(const std::string& record);
// Makes a bar tell the state its changes; only the shared bar's are followed.
void Follow(fw::MenuItem& bar);
}  // namespace MenuState
