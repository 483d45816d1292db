#pragma once
// The users panel's installs: the list menu items and toolbar buttons (Ctrl+F, Ctrl+G)
// open, switch and close the users-and-rooms window, and the rooms hand it their lists,
// arrivals, departures, status, punishments and list gags.
void InstallUsersPanel();
