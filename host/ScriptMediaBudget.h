#pragma once
// What scripts may add to the server's media folders (IMAGETOMEDIA, IMAGESAVEAS, pictures and
// sounds their web requests received), charged to the tab's budget before the file is
// written: a file rewritten in place counts only its growth. A refused write leaves the old
// file as it was.
#include <cstdint>
#include <string>

#include "platform/files/FolderItem.h"

class TheRoom;

namespace ScriptMediaBudget {
// True when `bytes` may replace `file` now (the growth is then charged); false, with one
// log line for each run of refusals, when the tab's scripts have added their share.
bool Admit(TheRoom& room, const fw::FolderItem& file, int64_t bytes, const std::string& label);
}  // namespace ScriptMediaBudget
