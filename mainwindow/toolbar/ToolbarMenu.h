#pragma once
// The main window's side of its toolbar: the context menu ("Customize Toolbar", "Use Small
// Icons") and the customisation window, which works on this window's toolbar.
class Main;
class MainToolbar;

namespace ToolbarMenu {
void Bind(Main& window, MainToolbar& bar);
// Shows the toolbar when the View menu has it off, then the customisation window.
void ShowCustomizeWindow(Main& window);
}  // namespace ToolbarMenu
