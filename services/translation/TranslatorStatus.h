#pragma once
// The "tcfg" report of the translator's configuration and counters.
#include <cstdint>
#include <string>

#include "services/translation/TranslatorState.h"

namespace TranslatorModule {

std::string FormatStatus();
std::string AgeToHuman(int64_t seconds);

}  // namespace TranslatorModule
