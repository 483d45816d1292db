#pragma once
// The main window's menu bar with every item the window reaches by name, as long as the
// menu bar builders of the program do not install their own, and the Operator menu that
// is put into the bar while the user has operator rights.
#include <memory>

namespace fw { class MenuItem; }

namespace MainMenuBar {
// The shared menu bar (made on first use: the installed builder's, else Build()).
std::shared_ptr<fw::MenuItem>& Menu();
std::shared_ptr<fw::MenuItem> Build();
std::shared_ptr<fw::MenuItem> BuildOperatorMenu();
// Puts the Operator menu in front of the Window menu; nothing when it is there already.
void InsertOperatorMenu(fw::MenuItem& bar);
void RemoveOperatorMenu(fw::MenuItem& bar);
}  // namespace MainMenuBar
