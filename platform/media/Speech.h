#pragma once
// Speech through the desktop's speech command. The text is one argument of its own after
// "--", never read as an option or through a shell; the command runs beside the loop,
// which never waits for it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fw::Speech {

// Speaks the text; with interrupt, what is being spoken stops first. False when the
// speech command could not be started.
bool Speak(const std::string& text, bool interrupt);
// Runs the speech command with these arguments; false when it could not be started, or
// while 16 runs have not ended (the speech service is slow or a script speaks in a loop).
// `ended`, when given, hears the command's exit code (-1 when a signal ended it) once it
// has ended, on the loop.
bool Run(const std::vector<std::string>& args, std::function<void(int64_t exitCode)> ended = nullptr);
// The command run; the desktop's own by default.
extern std::string Command;

}  // namespace fw::Speech
