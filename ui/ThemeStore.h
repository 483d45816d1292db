#pragma once
// Internal to the Theme module's files: questions about the store that several of them ask.
#include <string>

#include "ui/Theme.h"

namespace Theme::store {

inline bool Registered(const std::string& name) { return mPalettes && mPalettes->count(name) > 0; }

// The theme's dark flag; a name missing from the flags counts as light.
inline bool DarkFlagOf(const std::string& name) {
  if (!mPaletteIsDark) return false;
  auto it = mPaletteIsDark->find(name);
  return it != mPaletteIsDark->end() && it->second;
}

}  // namespace Theme::store
