#pragma once
// What the composition root installs into the lower layers' hooks: the session's dialogs,
// the shown room's log for the version check, and the user agent of the session log.
// Each later subsystem's own implementation is installed here too when it exists.
#include "room/model/RoomModelSettings.h"

void InstallProgramHooks();
// The live preference values the room model reads.
RoomModelSettings RoomModelSettingsFromPrefs();
