#pragma once
// Items of a pop-up menu that the code opening it answers itself, from the chosen item's
// caption, tag or place once the menu has closed. No menu handler is handed them, so
// auto-enable is off: it would switch every one of them off as the menu opens.
#include <memory>
#include <string>

#include "platform/gui/MenuItem.h"

namespace fw::PopUpItem {

inline std::shared_ptr<MenuItem> Create(const std::string& name, const std::string& caption, bool enabled = true) {
  auto item = MenuItem::Create(name, caption);
  item->SetAutoEnable(false);
  item->SetOpenerAnswers(true);
  item->SetEnabled(enabled);
  return item;
}

}  // namespace fw::PopUpItem
