// The small chat-line helpers of the text module.
#include "core/StringUtils.h"

namespace StringUtils {

std::string ChatBreakToSpace(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\x0B') c = ' ';
  return out;
}

std::string ChatBreakToLF(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\x0B') c = '\n';
  return out;
}

std::string Uint8toHex(uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string { kDigits[value >> 4], kDigits[value & 0xF] };
}

}  // namespace StringUtils
