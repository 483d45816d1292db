#pragma once
// Facts of the desktop the program runs on.
#include <cstdint>
#include <string>

namespace Declares {

// The user's language for "Accept-Language", then its base language: "en-GB,en;q=0.8"
// from the locale (the first of LC_ALL, LC_MESSAGES, LANG that is set); "en,en;q=0.8"
// when none names a language.
std::string LanguageID();
// A number from 1 to 2^31 - 1 that stands for this computer, computed once a run: a hash
// of the machine id file's trimmed text, or of the login name (USER, LOGNAME, else
// "linux-user") where there is none.
int64_t GetHardDriveSerial();
inline std::string MachineIdFile = "/etc/machine-id";
// The next GetHardDriveSerial computes it afresh (for tests).
void ForgetHardDriveSerial();
// Speaks a text that is not empty when the desktop can speak (set up at the first such
// call); cancel stops what is being spoken first.
void SpeakText(const std::string& text, bool cancel);
// The program's one double-click timer: true when this press, at the window system's
// time eventMs (0 when the press has none) or else at the tick count ticks, completes a
// double click with the press before it, whoever detected that one.
bool DoubleClickedAt(int64_t eventMs, int64_t ticks);
void ResetDoubleClick();

}  // namespace Declares
