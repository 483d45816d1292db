#pragma once
// The room input's way to the main window, its menus and room view, the paint tools, the
// prop bag and the connect window; and the room view's pointer and key events handed to
// the shown room. Installed once at start-up; UninstallRoomInput puts the defaults back.
void InstallRoomInput();
void UninstallRoomInput();
