#pragma once
// Puts the script host in place: the room's script events, the stale-run question and the
// sign-on, connect and tear-down parts of the session run through each tab's
// KeldarController, and the host commands join the keyword table. Call it after the other
// layers installed their session hooks: it wraps the room hooks installed before it.
void InstallScriptHost();
// Takes the script host out again (tests): the hooks it set are emptied, the wrapped
// session hooks put back.
void UninstallScriptHost();
