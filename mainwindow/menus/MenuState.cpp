#include "mainwindow/menus/MenuState.h"

#include <any>

#include "mainwindow/menus/MainMenuBar.h"
#include "platform/base/String.h"
#include "platform/gui/MenuItem.h"
#include "room/model/RoomViewState.h"

namespace MenuState {

namespace {
// The marks that are state; `operatorMenu` ones live in the Operator menu, so they read
// as off while it is out of the bar.
struct Mark {
  const char* name;
  bool RoomViewState::*field;
  bool operatorMenu;
};
constexpr Mark kMarks[] = {
    {"ViewShowNames", &RoomViewState::showNames, false},
    {"ViewShowDoors", &RoomViewState::showDoors, false},
    {"OptionsOperator", &RoomViewState::operatorOn, false},
    {"OptionsDraw", &RoomViewState::drawing, false},
    {"OperatorAuthoring", &RoomViewState::authoring, true},
    {"OperatorDragImages", &RoomViewState::dragImages, true},
    {"OperatorShowCoords", &RoomViewState::showCoords, true},
    {"OperatorRoomInfo", &RoomViewState::roomInfoOpen, true},
    {"OperatorDoorInfo", &RoomViewState::spotInfoOpen, true},
};
constexpr const char* kSpotItem = "OperatorAuthoring";
constexpr const char* kGrabItem = "OperatorDragImages";

const Mark* markOf(const std::string& name) {
  for (const Mark& m : kMarks)
    if (fw::String::Equals(name, m.name)) return &m;
  return nullptr;
}

int64_t spotOf(const fw::MenuItem* item) {
  if (!item) return -1;
  const std::any& tag = item->Tag();
  if (auto* n = std::any_cast<int64_t>(&tag)) return *n;
  if (auto* n = std::any_cast<int>(&tag)) return *n;
  return -1;
}

std::string grabOf(const fw::MenuItem* item) {
  if (!item) return {};
  auto* s = std::any_cast<std::string>(&item->Tag());
  return s ? *s : std::string();
}

// One item of the shared bar changed: the state takes its mark and tag.
void take(const fw::MenuItem& item) {
  auto& state = RoomViewState::Shared();
  if (const Mark* m = markOf(item.Name())) state.*(m->field) = item.Checked();
  if (fw::String::Equals(item.Name(), kSpotItem)) state.authoringSpot = spotOf(&item);
  else if (fw::String::Equals(item.Name(), kGrabItem)) state.pictureGrab = grabOf(&item);
}

// The Operator menu came into the bar or left it: the state takes what the menu holds (a
// fresh one: all off, no spot), or, with none, off, -1 and empty.
void operatorMenuIs(const fw::MenuItem* oper) {
  auto& state = RoomViewState::Shared();
  for (const Mark& m : kMarks) {
    if (!m.operatorMenu) continue;
    auto item = oper ? oper->Find(m.name) : nullptr;
    state.*(m.field) = item && item->Checked();
  }
  state.authoringSpot = oper ? spotOf(oper->Find(kSpotItem).get()) : -1;
  state.pictureGrab = oper ? grabOf(oper->Find(kGrabItem).get()) : std::string();
}
}  // namespace

std::shared_ptr<fw::MenuItem> Item(const std::string& name) {
  const auto& bar = MainMenuBar::Menu();
  if (!bar) return nullptr;
  if (name.size() > 11 && fw::String::Equals(std::string_view(name).substr(0, 11), "Soundvolume")) {
    const std::string step = name.substr(11);
    if (step.find_first_not_of("0123456789") == std::string::npos && step.size() < 4)
      return bar->Find("Soundvolume", std::stoll(step));
  }
  return bar->Find(name);
}

bool Checked(const std::string& name) {
  auto item = Item(name);
  return item && item->Checked();
}

void SetChecked(const std::string& name, bool on) {
  auto item = Item(name);
  if (item) item->SetChecked(on);
  // Also for a bar that does not tell (one a test or builder made without Follow).
  if (const Mark* m = markOf(name)) RoomViewState::Shared().*(m->field) = on && (item || !m->operatorMenu);
}

bool Flip(const std::string& name) {
  const bool on = !Checked(name);
  SetChecked(name, on);
  return on;
}

int64_t TagNumber(const std::shared_ptr<fw::MenuItem>& item) { return spotOf(item.get()); }

void SetAuthoringSpot(int64_t index) {
  if (auto item = Item(kSpotItem)) item->SetTag(index);
  RoomViewState::Shared().authoringSpot = index;
}

void SetPictureGrab(const std::string& record) {
  if (auto item = Item(kGrabItem)) item->SetTag(record);
  RoomViewState::Shared().pictureGrab = record;
}

void Follow(fw::MenuItem& bar) {
  fw::MenuItem* root = &bar;
  // Shape changes come by the hundred while menus are rebuilt (history, bookmarks, the
  // paste item's rename); only the Operator menu's coming and going matters here. Every
  // insert and remove is told, so the menu last seen is never stale.
  bar.StateChanged = [root, seen = static_cast<const fw::MenuItem*>(nullptr)](fw::MenuItem* changed) mutable {
    if (!MainMenuBar::IsShared(*root)) return;
    if (changed) return take(*changed);
    auto oper = root->Child("oper");
    if (oper.get() == seen) return;
    seen = oper.get();
    operatorMenuIs(seen);
  };
}

}  // namespace MenuState
