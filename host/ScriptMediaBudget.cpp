/*
 * Decides whether a script's file may be written, by testing it against two limits kept on the
 * room and charging both only when both allow it. The caller writes the file after a true answer.
 */
#include "host/ScriptMediaBudget.h"

#include <algorithm>

#include "core/Globals.h"
#include "room/TheRoom.h"

namespace {
std::string Mebibytes(int64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }
}  // namespace

bool ScriptMediaBudget::Admit(TheRoom& room, const fw::FolderItem& file, int64_t bytes, const std::string& label) {
  if (bytes <= 0) return true;
  const int64_t old = file.Exists() && !file.IsFolder() ? file.Length() : 0;
  // Replacing 300 bytes with 500 charges 500 to the minute and 200 to the total; a smaller file
  // adds 0 and gives nothing back.
  const int64_t growth = std::max<int64_t>(0, bytes - old);
  // Each write puts the whole file on the disk: the minute's budget counts every byte, what
  // scripts have added in all only the growth.
  const bool inAll = room.scriptMediaAdded + growth > TheRoom::kMediaBytesInAll;
  // The total is tested first, so a write it refuses takes nothing from the minute's budget.
  if (!inAll && room.scriptMediaBytes.TryCharge(double(bytes))) {
    room.scriptMediaAdded += growth;
    return true;
  }
  if (room.scriptMediaBytes.FullSince(room.scriptMediaRefusalNote))
    Globals::DebugLogCat(Globals::ZIRN,
                         "[ZIRN] " + label + " refused " + file.Name() + ": the room's scripts have " +
                             (inAll ? "added " + Mebibytes(TheRoom::kMediaBytesInAll) + " to the media folders in all"
                                    : "written " + Mebibytes(int64_t(TheRoom::kMediaBytesPerMinute)) + " within a minute") +
                             "; the old file stays",
                         fw::Color::RGB(204, 0, 0));
  return false;
}
