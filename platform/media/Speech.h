#pragma once
// Speech through the desktop's speech command. The text is one argument of its own,
// never read as an option or through a shell.
#include <string>

namespace fw::Speech {

// Speaks the text; with interrupt, what is being spoken stops first. False when the
// speech command could not be started.
bool Speak(const std::string& text, bool interrupt);
// The command run; the desktop's own by default.
extern std::string Command;

}  // namespace fw::Speech
