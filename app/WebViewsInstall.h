#pragma once
// Installs the embedded web views: the slot pool over the main window's room view, the
// room view's zoom reading, the engine's cache folder and the start-up cache clean.
// Called once at start-up, before the main window makes its first web viewer.
void InstallWebViews();
// Puts the do-nothing defaults back (for tests).
void UninstallWebViews();
