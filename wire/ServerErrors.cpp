/*
 * Turns numeric reason codes into text for the user through two independent switches that keep no
 * state. Known codes mostly map to a Strings entry, while the fallback sentences are fixed
 * English.
 */
#include "wire/ServerErrors.h"

#include "core/Strings.h"

namespace ServerErrors {

std::string NavigationError(int64_t code) {
  switch (code) {
    case 0: return Strings::naverror0();
    case 1: return Strings::naverror1();
    case 2: return Strings::naverror2();
    case 3: return Strings::naverror3();
    case 4: return Strings::naverror4();
    case 5: return Strings::serverdownerr8();  // the server is full
    default: return "Unknown navigation error.";
  }
}

// Codes in the gaps, such as 9 or 14, reach the default: 9 with an empty serverText ends in
// "REFNUMBER: 9".
std::string ServerDown(int64_t code, const std::string& serverText) {
  switch (code) {
    case 1: return Strings::serverdownerr1();
    case 2: return Strings::serverdownerr2();
    case 3: return Strings::serverdownerr3();
    case 4: return Strings::serverdownerr4();
    case 5: return Strings::serverdownerr5();
    case 6: return Strings::serverdownerr6();
    case 7: return Strings::serverdownerr7();
    case 8: return Strings::serverdownerr8();
    case 11: return Strings::serverdownerr11();
    case 12: return Strings::serverdownerr12();
    case 13: return Strings::serverdownerr13();
    // Returned as it is, so an empty serverText gives an empty result here.
    case 16: return serverText;
    default:
      if (!serverText.empty()) return serverText;
      return "You have been disconnected for a reason unknown.  REFNUMBER: " + std::to_string(code);
  }
}

}  // namespace ServerErrors
