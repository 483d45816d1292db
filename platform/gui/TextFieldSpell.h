#pragma once
// Internal: which installed spelling dictionary a text field checks against.
#include <string>
#include <vector>

namespace fw::spell {
// localeNames are the user's language names, most wanted first, as the desktop lists them
// ("de_AT.UTF-8", "de_AT", "de", "C"); installed are dictionary codes ("en_US", "de_DE").
// The first locale name that is a dictionary, else a dictionary of the first locale
// language that has one, else "en_US", else the first installed; "" when none is.
std::string PickLanguage(const std::vector<std::string>& localeNames, const std::vector<std::string>& installed);
}  // namespace fw::spell
