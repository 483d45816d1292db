#pragma once
// The translator's debug lines: category NET, "[TRANSLATE] " in front, and the three
// colours of progress, warnings (reaps, fallbacks) and failures.
#include <string>

#include "core/Globals.h"
#include "platform/base/Color.h"

namespace TranslatorModule {

inline constexpr fw::Color kLogProgress = fw::Color::RGB(0x00, 0xAA, 0xFF);
inline constexpr fw::Color kLogWarning = fw::Color::RGB(0xCC, 0x66, 0x00);
inline constexpr fw::Color kLogFailure = fw::Color::RGB(0xCC, 0x00, 0x00);

// text goes after "[TRANSLATE] ".
inline void Log(const std::string& text, fw::Color colour = kLogProgress) {
  Globals::DebugLogCat(Globals::NET, "[TRANSLATE] " + text, colour);
}

}  // namespace TranslatorModule
