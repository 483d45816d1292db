#pragma once
// The main menu bar, shared by the application and the main window: File, Edit, View,
// History, Bookmarks, Window ("Tools"), the Operator menu's placeholder, the hidden prop
// editor menu and Help. The Operator menu the user sees is rebuilt with its captions and
// put in while the user has operator rights.
#include <memory>

namespace fw { class MenuItem; }

namespace MainMenuBar {
// The shared menu bar (made on first use: the installed builder's, else Build()).
std::shared_ptr<fw::MenuItem>& Menu();
// Whether the bar is the shared one (without making one).
bool IsShared(const fw::MenuItem& bar);
// A fresh bar; its marks and tags that are program state are followed while it is the
// shared one.
std::shared_ptr<fw::MenuItem> Build();
// A fresh Operator menu with its captions and shortcuts, no spot selected (the authoring
// item's tag -1).
std::shared_ptr<fw::MenuItem> BuildOperatorMenu();
// Puts a fresh Operator menu just before the bar's last menu (Help); nothing when one is
// there already. True when it inserted one.
bool InsertOperatorMenu(fw::MenuItem& bar);
void RemoveOperatorMenu(fw::MenuItem& bar);
}  // namespace MainMenuBar
