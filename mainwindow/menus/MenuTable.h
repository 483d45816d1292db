#pragma once
// Every menu bar of the program is a table of rows walked by one builder. A row names its
// item and its parent (empty for a top-level menu), gives the caption as an interface-text
// key (looked up at build time, in the user's language) or as a literal that is the same in
// every language, and the item's shortcut, auto-enable flag, family index and kind.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/gui/MenuItem.h"

namespace MenuTable {

struct Row {
  const char* name;
  const char* parent;   // "" for a top-level menu
  const char* key;      // interface-text key, nullptr for a literal caption
  const char* literal;  // the caption when key is nullptr ("-" makes a separator)
  const char* shortcut { "" };
  bool autoEnable { true };
  int64_t index { -1 };  // member number of a family sharing one name
  fw::MenuItem::Kind kind { fw::MenuItem::Kind::Plain };
  bool visible { true };
};

// The caption a row gives (the key's text in the user's language, else the literal).
std::string Caption(const Row& row);

// Appends the rows' menus and items to the bar in table order. Each item's parent is
// looked up afresh by name: the bar's child named after the top-level menu, and for an
// item of a submenu that menu's child named after the submenu (at any depth below the
// top-level menu). A parent that is not found raises NilObjectException, and the bar is
// left as far as it got; callers drop it.
void Build(fw::MenuItem& bar, std::span<const Row> rows);

// A fresh bar named `name` with the rows built into it.
std::shared_ptr<fw::MenuItem> MakeBar(const char* name, std::span<const Row> rows);

// The items of these names below the root, wherever they stand, are members of radio
// groups: exactly one of each group carries the mark, drawn as a radio dot.
void MarkRadio(fw::MenuItem& root, std::span<const char* const> names);

}  // namespace MenuTable
