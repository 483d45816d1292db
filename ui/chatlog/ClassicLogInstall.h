#pragma once
// Puts the classic chat log window into the running program: the rooms' classic-log lines
// reach their tab's view, a closed tab's view goes with it, and the window's title follows
// the user's name. The hooks installed before are kept and called for everything else.
class TheRoom;

void InstallClassicChatLog();

namespace ClassicLogs {
// The main window shows this room's tab now: the classic window shows its view.
void ShowRoom(TheRoom& room);
// The main window made a tab for this room.
void AppendRoom(TheRoom& room);
}  // namespace ClassicLogs
