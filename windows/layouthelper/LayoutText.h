#pragma once
// The layout helper's one-line texts: a spot's label and a summary of its script (its
// non-blank lines and the first six events it handles).
#include <string>
#include <string_view>

class DoorInfo;

namespace LayoutText {
std::string SpotLabel(const DoorInfo& spot);
std::string ScriptInfo(std::string_view script);
}  // namespace LayoutText
