// The drag band of the chat log windows.
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"

namespace Globals {

int64_t LogGripHeight() { return Pref::chatLogNoTitleBar ? 4 : 0; }

}  // namespace Globals
