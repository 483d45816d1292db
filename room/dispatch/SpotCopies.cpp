#include "room/dispatch/SpotCopies.h"

namespace SpotCopies {

std::string UnifyLineEndings(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

void LogScriptCompare(int64_t spotId, size_t baseLength, size_t newLength, bool changed) {
  const std::string sizes = std::to_string(baseLength) + " -> " + std::to_string(newLength) + " bytes)";
  Globals::DebugLogCat(Globals::ZIRN,
                       "[ROOMSET] spot " + std::to_string(spotId) +
                           (changed ? " script changed (" + sizes
                                    : " script came back with other line endings only (" + sizes + ": not an edit"),
                       fw::Color::RGB(0, 136, 0));
}

}  // namespace SpotCopies
