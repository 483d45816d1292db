// No keyword is known yet: every word is a name.
#include "script/commands/ZirnCommands.h"

namespace ZirnCommands {
ZirnRef<ZirnToken> DefaultCommands(std::string_view) { return {}; }
}  // namespace ZirnCommands
