#pragma once
// The desktop around the rooms: Discord presence for the shown room, and the room's spot
// videos for the sound and spot-media script commands.
void InstallDesktopPresence();
