#pragma once
// The "tcfg" report of the translator's configuration and counters.
#include <cstdint>
#include <string>

namespace TranslatorModule {

std::string FormatStatus();
std::string AgeToHuman(int64_t seconds);
int64_t SecondsSince1970();  // from ClockSeconds, the fraction dropped

}  // namespace TranslatorModule
