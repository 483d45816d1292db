#pragma once
// After Reset All Options has written the defaults: the running program takes the ones that
// would otherwise wait for a restart or another window's save, so that each menu tick and
// pane says what the program does. What is taken at another moment stays as it is: the
// user name of open connections, their prop pace, window places and the classic log's
// font name (taken when a window opens), the browser identity (taken at the next start).
#include <string>

// smileySetBefore: the set the faces were cut from, taken again only when the reset changed it.
void ApplySettingsReset(const std::string& smileySetBefore);
