#pragma once
// The room authoring window as the rest of the program reaches it: the room page filled by
// the room model and shown by the Operator menu's "Room Info", the one close of the chat
// bar and the main window, and the dispatcher's news (ranks, room lists, room entries).
// Installed once at start-up; UninstallAuthorSide puts the defaults back.
void InstallAuthorSide();
void UninstallAuthorSide();
