#pragma once
// The small windows in the running program: the smiley window, the emoji picker, the
// progress window and the other small windows answer the menu items, chat bar buttons
// and long operations that ask for them.
void InstallSmallWindows();
