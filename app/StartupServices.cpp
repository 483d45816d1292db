/*
 * Puts a new do-nothing default into the slot of each listed subsystem.
 */
#include "app/StartupServices.h"

namespace StartupServices {

void ResetAll() {
#define KC_STARTUP_RESET(I) Slot<I>() = std::make_shared<I>();
  KC_STARTUP_SERVICES(KC_STARTUP_RESET)
#undef KC_STARTUP_RESET
}

}  // namespace StartupServices
