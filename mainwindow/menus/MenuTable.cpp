/*
 * Builds menu trees from tables of rows in one pass, creating each item, filling it from its row
 * and hanging it under a parent found by name, and can then flag chosen items as radio items.
 */
#include "mainwindow/menus/MenuTable.h"

#include <cstring>
#include <string>

#include "core/Strings.h"
#include "platform/base/Exceptions.h"

namespace MenuTable {

std::string Caption(const Row& row) { return row.key ? Strings::Lookup(row.key) : std::string(row.literal ? row.literal : ""); }

void Build(fw::MenuItem& bar, std::span<const Row> rows) {
  std::shared_ptr<fw::MenuItem> top;
  for (const Row& r : rows) {
    auto item = fw::MenuItem::Create(r.name, {}, r.kind);
    item->SetAutoEnable(r.autoEnable);
    if (r.index >= 0) item->SetArrayIndex(r.index);
    item->SetCaption(Caption(r));
    item->SetVisible(r.visible);
    item->SetShortcut(r.shortcut ? r.shortcut : "");
    if (!*r.parent) {
      bar.Append(item);
      top = item;
      continue;
    }
    std::shared_ptr<fw::MenuItem> parent;
    // Only the latest top-level menu is searched, so a row must follow its own menu, and a submenu
    // must come before its items: ImageAdjustments stands ahead of AdjustmentsInvert.
    if (top && top->Name() == r.parent) parent = top;
    else if (top) parent = top->Find(r.parent);
    if (!parent) throw fw::NilObjectException(std::string("No menu \"") + r.parent + "\" for \"" + r.name + "\"");
    parent->Append(item);
  }
}

std::shared_ptr<fw::MenuItem> MakeBar(const char* name, std::span<const Row> rows) {
  auto bar = fw::MenuItem::Create(name);
  Build(*bar, rows);
  return bar;
}

// Flags matches at all depths; names not found are skipped.
void MarkRadio(fw::MenuItem& root, std::span<const char* const> names) {
  for (int64_t i = 0; i < root.Count(); ++i) {
    auto item = root.ItemAt(i);
    for (const char* name : names)
      if (item->Name() == name) item->SetRadio(true);
    MarkRadio(*item, names);
  }
}

}  // namespace MenuTable
