#pragma once
// One step of the preferences' save: a failure is logged and the caller goes on.
#include <exception>
#include <string>

#include "core/Globals.h"

namespace PrefsGuard {
template <class Fn>
void Step(const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Globals::DebugLogCat(Globals::UI, std::string("[PREFS] ") + what + " failed: " + e.what(), fw::Color::RGB(255, 0, 0));
  } catch (...) {
    Globals::DebugLogCat(Globals::UI, std::string("[PREFS] ") + what + " failed", fw::Color::RGB(255, 0, 0));
  }
}
}  // namespace PrefsGuard
