#pragma once
// The item tables of the main menu bar's nine menus, in bar order.
#include <span>

#include "mainwindow/menus/MenuTable.h"

namespace MainMenuRows {
std::span<const MenuTable::Row> File();
std::span<const MenuTable::Row> Edit();
std::span<const MenuTable::Row> View();
std::span<const MenuTable::Row> History();
std::span<const MenuTable::Row> Bookmarks();
std::span<const MenuTable::Row> Window();
std::span<const MenuTable::Row> Operator();  // the rebuilt captions and shortcuts
std::span<const MenuTable::Row> PropEditor();
std::span<const MenuTable::Row> Help();
}  // namespace MainMenuRows
