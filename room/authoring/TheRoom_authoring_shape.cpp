// The "Door Shape" menu of a spot and the new-door-with-shape window's route. A shape
// item's tag reads "shape|kind|count|turn".
#include <algorithm>

#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/PopUpItem.h"
#include "room/TheRoom.h"
#include "room/authoring/AuthoringSupport.h"

using namespace Authoring;

namespace {
std::shared_ptr<fw::MenuItem> shapeItem(const std::string& caption, const std::string& tag) {
  auto m = fw::PopUpItem::Create("", caption);
  if (!tag.empty()) m->SetTag(tag);
  return m;
}
// Each number becomes an item whose tag carries it as the count, with turn 0: star and 5 give
// "shape|star|5|0".
std::shared_ptr<fw::MenuItem> counts(const std::string& caption, const char* kind, std::initializer_list<int> ns) {
  auto sub = shapeItem(caption, "");
  for (int n : ns) sub->Append(shapeItem(std::to_string(n), std::string("shape|") + kind + "|" + std::to_string(n) + "|0"));
  return sub;
}
}  // namespace

std::shared_ptr<fw::MenuItem> TheRoom::DoorShapeMenu() const {
  auto root = shapeItem(Strings::doorshapeMenu(), "");
  root->Append(shapeItem(Strings::doorshapeRect(), "shape|rect|4|0"));
  root->Append(counts(Strings::doorshapePolygon(), "polygon", {3, 4, 5, 6, 8, 10, 12}));
  root->Append(counts(Strings::doorshapeStar(), "star", {4, 5, 6, 8, 10, 12}));
  auto arrow = shapeItem(Strings::doorshapeArrow(), "");
  // Turns are degrees from an arrow pointing right, growing clockwise on screen, so 90 points
  // down.
  const std::pair<std::string, const char*> ways[] = {{Strings::doorshapeRight(), "0"},
                                                       {Strings::doorshapeDown(), "90"},
                                                       {Strings::doorshapeLeft(), "180"},
                                                       {Strings::doorshapeUp(), "270"}};
  for (const auto& [caption, turn] : ways) arrow->Append(shapeItem(caption, std::string("shape|arrow|4|") + turn));
  root->Append(arrow);
  root->Append(shapeItem(Strings::doorshapeDiamond(), "shape|diamond|4|0"));
  root->Append(shapeItem(Strings::doorshapeCircle(), "shape|circle|24|0"));
  root->Append(shapeItem("-", ""));
  // The zeros are placeholders: for "regular", ReshapeDoor takes the corner count from the spot's
  // present outline.
  root->Append(shapeItem(Strings::doorshapeRegular(), "shape|regular|0|0"));
  return root;
}

// True means the item was a shape item, not that the spot changed: a malformed shape tag, or an
// edit ReshapeDoor refuses, still returns true so the caller looks no further.
bool TheRoom::DoorShapeChosen(const std::shared_ptr<DoorInfo>& spot, const std::shared_ptr<fw::MenuItem>& item) {
  if (!item) return false;
  // The pointer form of any_cast yields null for a tag that is not a string, where the reference
  // form would throw.
  const auto* tag = std::any_cast<std::string>(&item->Tag());
  if (!tag || tag->compare(0, 6, "shape|") != 0) return false;
  const auto fields = fw::String::Split(*tag, "|");
  if (fields.size() != 4) return true;
  // Whole numbers toward zero; a tag's number is kept within reach of the shape limits.
  auto whole = [](const std::string& f) { return int64_t(std::clamp(fw::String::Val(f), -1e9, 1e9)); };
  // "shape|arrow|4|90" arrives here as kind arrow, count 4, turn 90. The clamp comes before the
  // integer cast because converting a double out of range is undefined.
  ReshapeDoor(spot, fields[1], whole(fields[2]), whole(fields[3]));
  return true;
}

void TheRoom::DoorShapePopup(const std::shared_ptr<DoorInfo>& spot) {
  if (!spot) return;
  // The id is read before the menu's loop runs, so the spot can be looked up again if the room's
  // list was rebuilt meanwhile.
  const int64_t spotId = spot->id;
  // Taken before the menu opens and kept to the end of the method, since the room is still used
  // after the loop.
  const auto keep = Hooks().Hold(*this);
  auto chosen = DoorShapeMenu()->PopUp();
  if (auto s = SpotAfterLoop(*this, spot, spotId)) DoorShapeChosen(s, chosen);
}

void TheRoom::OpenDoorShapeWindow() {
  const auto keep = Hooks().Hold(*this);
  // An outline needs three corners, six values; a shorter or empty one asks the server for
  // nothing.
  const std::vector<int64_t> outline = Hooks().OpenDoorShapeWindow(*this);
  // The modal window's loop may have closed the tab or switched it away.
  if (StillShown(*this) && outline.size() >= 6) AuthorNewShapedSpot(outline);
}
