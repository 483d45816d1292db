#pragma once
// The control kinds the avatar windows build from their control tables, and one row of
// such a table.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/LayoutTable.h"

namespace AvatarKinds {
void Register();  // once; later calls do nothing
fw::ControlSpec Row(const char* name, const char* kind, int64_t left, int64_t top, int64_t width, int64_t height,
                    unsigned locks, std::vector<std::pair<std::string, std::string>> settings = {});
}
