#include "ui/Declares.h"

#include <cstdint>

#include "ui/UiClock.h"

namespace Declares {
namespace {
int64_t stamp = 0;
}

bool DoubleClicked() {
  const int64_t now = UiClock::Ticks();
  if (stamp != 0 && now - stamp < 30) {
    stamp = 0;
    return true;
  }
  stamp = now;
  return false;
}

void ResetDoubleClick() { stamp = 0; }
}  // namespace Declares
