#pragma once
// BEEP sounds the system beep a few times a second at most, for all scripts of the program
// together: a script beeping in a loop would else sound thousands in one run. The beeps past
// the budget are dropped; a few a second still tell apart as many beeps.
#include "core/OutputBudget.h"

namespace ScriptBeeps {
inline constexpr double kPerSecond = 4, kBurst = 4;
// The program's one budget of script beeps.
OutputBudget& Budget();
}  // namespace ScriptBeeps
