#pragma once
// What scripts may add to the server's media folders (IMAGETOMEDIA, IMAGESAVEAS, pictures and
// sounds their web requests received), charged to the tab's budget before the file is
// written: the minute's budget counts every byte written, what scripts may add in all counts
// only the growth (a picture refreshed under one name never meets it). A refused write leaves
// the old file as it was.
#include <cstdint>
#include <string>

#include "platform/files/FolderItem.h"

class TheRoom;

namespace ScriptMediaBudget {
// True when `bytes` may replace `file` now (they are then charged); false, with one log line
// for each burst of refusals, when the tab's scripts have written or added their share.
bool Admit(TheRoom& room, const fw::FolderItem& file, int64_t bytes, const std::string& label);
}  // namespace ScriptMediaBudget
