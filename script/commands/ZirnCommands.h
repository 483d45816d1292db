#pragma once
// The keyword table: a word already upper-cased gives a new command or operator token
// (offset -1), any other word nothing.
#include <string_view>

#include "script/engine/ZirnToken.h"

namespace ZirnCommands {
ZirnRef<ZirnToken> DefaultCommands(std::string_view upperWord);
}
