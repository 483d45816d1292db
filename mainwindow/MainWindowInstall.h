#pragma once
// Installs what the main window does for the layers below it: the session's tab hooks
// (rooms, shown room, tab status, title, selecting a tab, the operator check, the
// authoring button), the room model's title, repaint, shown-room, user count, tab
// caption, toolbar button and held-press questions, the preferences' menu checks,
// toolbar ids, toolbar colour and room focus, the program-wide main window, web-focus
// and debug-switch questions, and the tab an address connects in. Called once at
// start-up, before the first room.
void InstallMainWindowHooks();
// Puts the do-nothing defaults back (for tests).
void UninstallMainWindowHooks();
