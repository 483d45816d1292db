#pragma once
// The script host's view of the main window: which tab is shown, the status line that
// STATUSMSG writes, the mouse over the room that MOUSEPOS reads, the script errors
// window that script reports go to, the HTML window that shows a script's received page,
// and the stored user key that script downloads send.
void InstallScriptHostWindow();
