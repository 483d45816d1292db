#pragma once
// Facts of the desktop the program runs on.
#include <string>

namespace Declares {

// The user's languages for "Accept-Language": "de-DE,en-GB" from the locale settings
// (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG); "en-US" when none names a language.
std::string LanguageID();

}  // namespace Declares
