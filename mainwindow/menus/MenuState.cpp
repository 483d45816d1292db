#include "mainwindow/menus/MenuState.h"

#include <any>

#include "mainwindow/menus/MainMenuBar.h"
#include "platform/base/String.h"
#include "platform/gui/MenuItem.h"
#include "room/model/RoomViewState.h"

namespace MenuState {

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
  if (auto item = Item(name)) item->SetChecked(on);
  auto& state = RoomViewState::Shared();
  if (fw::String::Equals(name, "ViewShowNames")) state.showNames = on;
  else if (fw::String::Equals(name, "ViewShowDoors")) state.showDoors = on;
  else if (fw::String::Equals(name, "OptionsOperator")) state.operatorOn = on;
}

bool Flip(const std::string& name) {
  const bool on = !Checked(name);
  SetChecked(name, on);
  return on;
}

int64_t TagNumber(const std::shared_ptr<fw::MenuItem>& item) {
  if (!item) return -1;
  const std::any& tag = item->Tag();
  if (auto* n = std::any_cast<int64_t>(&tag)) return *n;
  if (auto* n = std::any_cast<int>(&tag)) return *n;
  return -1;
}

}  // namespace MenuState
