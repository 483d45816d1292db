#pragma once
// Facts of the desktop the program runs on.
#include <cstdint>
#include <string>

namespace Declares {

// The user's languages for "Accept-Language": "de-DE,en-GB" from the locale settings
// (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG); "en-US" when none names a language.
std::string LanguageID();
// A positive number below 2^31 that stands for this computer, computed once: a hash of
// /etc/machine-id, or of the login name (USER, LOGNAME, else "linux-user").
int64_t GetHardDriveSerial();
// Speaks the text when the desktop can speak (set up at the first call); cancel stops what
// is being spoken first.
void SpeakText(const std::string& text, bool cancel);

}  // namespace Declares
