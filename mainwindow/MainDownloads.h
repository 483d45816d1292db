#pragma once
// Gives room media the main window's side: its transfer queue (whose events the window
// handles), the room view's relayout and scroll bars, the tab icon, and the sound volume
// menu with the program's sound player.
void InstallMainDownloads();
