#pragma once
// Puts room media behind the room model's media hooks: spot pictures are requested,
// loaded and their players dropped by the tab's own TheRoom.
void InstallRoomMedia();
