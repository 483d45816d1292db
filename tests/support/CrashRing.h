#pragma once
// Empties the program-wide crash ring, so a test reads only the lines it caused.
#include "core/Globals.h"

namespace kc_test {

inline void ClearCrashRing() {
  Globals::mCrashRing.fill({});
  Globals::mCrashFirst.fill({});
  Globals::mCrashShapeAt.fill({});
  Globals::mCrashSeen.fill(0);
  Globals::mCrashShapes.clear();
  Globals::mCrashRingHead = 0;
  Globals::mCrashRingCount = 0;
}

}  // namespace kc_test
