#pragma once
// Installs the classic chat log window into the running program: the rooms' lines reach
// their tab's view, and the menus, the start-up and the log's keys reach the window.
// Call it before the script host's install, which wraps the room hooks installed before it.
void InstallClassicChatLogSide();
