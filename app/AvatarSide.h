#pragma once
// Avatar macros in the running program: a room reads the bag's macro file when the user
// puts a macro on, the macro keys (Alt+digit, the function keys) put one on, and the
// Window menu opens and closes the avatar macros window.
void InstallAvatarMacros();
