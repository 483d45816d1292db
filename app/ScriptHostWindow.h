#pragma once
// The script host's view of the main window: which tab is shown, the status line that
// STATUSMSG writes, and the mouse over the room that MOUSEPOS reads.
void InstallScriptHostWindow();
