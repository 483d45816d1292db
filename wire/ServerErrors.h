#pragma once
// Texts for the reason codes of a server's refusals: a refused room change ('sErr') and a
// disconnection notice ('down'). Pure lookups in the user's language.
#include <cstdint>
#include <string>

namespace ServerErrors {

std::string NavigationError(int64_t code);
// serverText is the server's own wording: used for code 16, and for unknown codes when given.
std::string ServerDown(int64_t code, const std::string& serverText);

}  // namespace ServerErrors
