#pragma once
// Joins the room's painting to the room view: the canvas shows the room's composed picture
// (or its unscaled buffer), and a room that marked itself dirty has the canvas of the tab
// that shows it redrawn. Installed with the main window's hooks.
void InstallRoomPaintJoin();
void UninstallRoomPaintJoin();
