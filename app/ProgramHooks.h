#pragma once
// What the composition root installs into the lower layers' hooks: the session's dialogs
// and the shown room's log for the version check.
// Each later subsystem's own implementation is installed here too when it exists.
void InstallProgramHooks();
