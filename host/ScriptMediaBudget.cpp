#include "host/ScriptMediaBudget.h"

#include <algorithm>
#include <utility>

#include "core/Globals.h"
#include "room/TheRoom.h"

namespace {
std::string Mebibytes(int64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }
}  // namespace

bool ScriptMediaBudget::Admit(TheRoom& room, const fw::FolderItem& file, int64_t bytes, const std::string& label) {
  const int64_t old = file.Exists() && !file.IsFolder() ? file.Length() : 0;
  const int64_t growth = std::max<int64_t>(0, bytes - old);
  if (growth == 0) return true;
  if (room.scriptMediaAdded + growth <= TheRoom::kMediaBytesInAll && room.scriptMediaBytes.TryCharge(double(growth))) {
    room.scriptMediaAdded += growth;
    room.scriptMediaRefusing = false;
    return true;
  }
  if (!std::exchange(room.scriptMediaRefusing, true)) {
    const bool inAll = room.scriptMediaAdded + growth > TheRoom::kMediaBytesInAll;
    Globals::DebugLogCat(Globals::ZIRN,
                         "[ZIRN] " + label + " refused " + file.Name() + ": the room's scripts have added " +
                             (inAll ? Mebibytes(TheRoom::kMediaBytesInAll) + " to the media folders in all"
                                    : Mebibytes(int64_t(TheRoom::kMediaBytesPerMinute)) + " within a minute") +
                             "; the old file stays",
                         fw::Color::RGB(204, 0, 0));
  }
  return false;
}
