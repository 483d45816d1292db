#pragma once
// Shows the prop cache the rooms of the open tabs (SessionHooks::Tabs) and the shown one.
// Called once at start-up, after the tabs' hooks are installed.
void PropCacheInstall();
