#pragma once
// The HTML chat log in the running program: room chat's log lines, the main window's
// opening and the start-up's chat log step reach the HTML chat log window. Install before
// the chat bar, whose hooks wrap the chat hooks installed before them.
void InstallHtmlChatLogSide();
