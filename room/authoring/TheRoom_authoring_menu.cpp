// The spot menu of authoring mode: the authoring window's pages, new spots, the layout
// helper, clone, copy, paste, delete, layers, rotation and the shape submenu. Built anew
// on every call and told by caption; the pop-up's nested loop may close the tab or replace
// the spots, so the room is held and the spot found again by id afterwards.
#include <algorithm>
#include <functional>

#include "core/Strings.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/PopUpItem.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "room/authoring/AuthoringSupport.h"
#include "room/model/PictureInfo.h"

using namespace Authoring;

namespace {
std::shared_ptr<fw::MenuItem> entry(const std::string& caption) {
  return fw::PopUpItem::Create("", caption);
}
}  // namespace

void TheRoom::ContextualMenuDoorAuthor(const std::shared_ptr<DoorInfo>& spot) {
  if (!spot) return;
  auto& h = Hooks();
  auto root = fw::MenuItem::Create("");
  for (const std::string& c : {Strings::doorinfo(), Strings::editscript(), Strings::editpictures(), std::string("-"),
                               Strings::newdoor(), Strings::newdoorshape(), Strings::layoutHelperMenu(),
                               Strings::clonedoor(), std::string("-"), Strings::copydoor()})
    root->Append(entry(c));
  auto paste = entry(Strings::pastedoor());
  paste->SetEnabled(DoorInfo::DoorCopy() != nullptr);
  root->Append(paste);
  root->Append(entry(Strings::deletedoor()));
  root->Append(entry("-"));
  auto layers = entry(Strings::doorlayers());
  for (const std::string& c : {Strings::movetobottom(), Strings::movebackward(), Strings::moveforward(),
                               Strings::movetotop()})
    layers->Append(entry(c));
  root->Append(layers);
  auto rotate = entry(Strings::rotatedoor());
  auto right = entry(Strings::rotateright());
  right->SetShortcut("Ctrl+Shift+>");
  rotate->Append(right);
  auto left = entry(Strings::rotateleft());
  left->SetShortcut("Ctrl+Shift+<");
  rotate->Append(left);
  root->Append(rotate);
  root->Append(DoorShapeMenu());

  const int64_t spotId = spot->id;
  const auto keep = h.Hold(*this);
  auto chosen = root->PopUp();
  // Only a spot still in the shown room is acted on.
  auto s = SpotAfterLoop(*this, spot, spotId);
  if (!s) return;
  if (DoorShapeChosen(s, chosen) || !chosen) return;

  // In this order, so that a translation giving two items one caption picks the first.
  const std::pair<std::string, std::function<void()>> actions[] = {
      {Strings::doorinfo(), [&] { opendoorinfo(Selected(), false, false); }},
      {Strings::editscript(), [&] { opendoorinfo(Selected(), true, false); }},
      {Strings::editpictures(), [&] { opendoorinfo(Selected(), false, true); }},
      {Strings::rotateright(), [&] { AuthorDoorRotateRight(); }},
      {Strings::rotateleft(), [&] { AuthorDoorRotateLeft(); }},
      {Strings::newdoor(), [&] { AuthorNewSpot(); }},
      {Strings::newdoorshape(), [&] { OpenDoorShapeWindow(); }},
      {Strings::layoutHelperMenu(), [&] { h.LayoutHelperShow(); }},
      {Strings::movetobottom(), [&] { AuthorDoorLayerMoveBottom(); }},
      {Strings::movebackward(), [&] { AuthorDoorLayerMoveBackwards(); }},
      {Strings::moveforward(), [&] { AuthorDoorLayerMoveForwards(); }},
      {Strings::movetotop(), [&] { AuthorDoorLayerMoveTop(); }},
      {Strings::copydoor(), [&] { CopyDoor(*s); }},
      {Strings::pastedoor(), [&] { PasteDoor(); }},
      {Strings::clonedoor(), [&] { CloneDoor(*s); }},
      {Strings::deletedoor(), [&] { s->Delete(); }},
  };
  const std::string caption = chosen->Caption();
  for (const auto& [c, act] : actions)
    if (fw::String::Equals(caption, c)) return act();
}

void TheRoom::CopyDoor(const DoorInfo& spot) {
  PictureInfo::CopyPictures(*this, spot);
  auto copy = spot.clone(false);
  copy->parentroom = nullptr;
  DoorInfo::DoorCopy() = copy;
}

bool TheRoom::PasteDoor() {
  auto copy = DoorInfo::DoorCopy();
  if (!copy) return false;
  // The buffer keeps a fresh copy, so each paste adds a spot.
  auto fresh = copy->clone(false);
  fresh->parentroom = nullptr;
  DoorInfo::DoorCopy() = fresh;
  copy->parentroom = this;
  PictureInfo::PastePictures(*this, *copy);
  copy->SetUniqueID();
  copy->doorPrep();
  door.push_back(copy);
  Hooks().SetAuthoringSpot(int64_t(door.size()) - 1);
  const std::string save = roomdataSEND(false, true);
  auto& h = Hooks();
  if (save.empty() || !WriteSave(*this, save)) {
    std::erase(door, copy);
    copy->parentroom = nullptr;
    h.SetAuthoringSpot(-1);
    h.UpdateEnvironment();
    RepaintWhole();
    return false;
  }
  h.UpdateEnvironment();
  return true;
}

bool TheRoom::CloneDoor(const DoorInfo& spot) {
  auto clone = spot.clone(false);
  clone->parentroom = this;
  clone->x = spot.x + 10;
  clone->y = spot.y + 10;
  clone->id = 1;
  clone->SetUniqueID();
  clone->doorPrep();
  door.push_back(clone);
  auto& h = Hooks();
  h.SetAuthoringSpot(int64_t(door.size()) - 1);
  h.UpdateEnvironment();
  const std::string save = roomdataSEND(false, true);
  // A clone the server never hears of would stand in the room as if saved: taken back.
  if (save.empty() || !WriteSave(*this, save)) {
    std::erase(door, clone);
    h.SetAuthoringSpot(-1);
    RepaintWhole();
    return false;
  }
  return true;
}
