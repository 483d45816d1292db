#pragma once
// Wires the tab strip and the toolbar into the program: the theme switch re-themes both in
// the main window, and "~xt tabpaint" reaches the tabs' paint.
void InstallTabStripAndToolbar();
