/*
 * Compares picture file names and words the two log lines for PutBackScriptContent, the template
 * that returns script-made spots and pictures to a reloaded room.
 */
#include "room/dispatch/RoomSetReload.h"

#include "room/dispatch/RoomText.h"

namespace RoomSetReload {

bool SameFileName(const std::string& a, const std::string& b) { return RoomText::SameText(a, b); }

// Called before the picture takes newId, so oldId is still the clashing one.
void LogMovedPicture(int64_t oldId, const std::string& oldName, const std::string& savedName, int64_t newId) {
  Globals::DebugLogCat(Globals::ZIRN,
                       "[ROOMSET] script picture id " + std::to_string(oldId) + " (" + oldName +
                           ") clashed with the saved room's " + savedName + " -- moved to " + std::to_string(newId),
                       fw::Color::RGB(204, 102, 0));
}

void LogSharedSpotIds(const std::string& ids) {
  Globals::DebugLogCat(Globals::ZIRN, "[ROOMSET] spot ids shared by two spots after the room was saved:" + ids,
                       fw::Color::RGB(204, 0, 0));
}

}  // namespace RoomSetReload
