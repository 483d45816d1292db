#pragma once
// The script editor, the packet log and the script message box, reached from below: the
// Window menu's Cyborg items, the main window's close question, the chat-server socket's
// and the dispatcher's packet log (into the Error window's log), ALERTBOX and CONFIRMBOX.
void InstallScriptEditorSide();
