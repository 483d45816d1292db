/*
 * Holds the merge's non-template helpers, with which MergePacket tells a script edit from a mere
 * change of line endings.
 */
#include "room/dispatch/SpotCopies.h"

#include "core/StringUtils.h"

namespace SpotCopies {

std::string UnifyLineEndings(const std::string& text) { return StringUtils::UnifyLineEndings(text); }

// MergePacket calls this only when the raw scripts differ, so equal lengths do not mean equal
// text.
void LogScriptCompare(int64_t spotId, size_t baseLength, size_t newLength, bool changed) {
  const std::string sizes = std::to_string(baseLength) + " -> " + std::to_string(newLength) + " bytes)";
  Globals::DebugLogCat(Globals::ZIRN,
                       "[ROOMSET] spot " + std::to_string(spotId) +
                           (changed ? " script changed (" + sizes
                                    : " script came back with other line endings only (" + sizes + ": not an edit"),
                       fw::Color::RGB(0, 136, 0));
}

}  // namespace SpotCopies
