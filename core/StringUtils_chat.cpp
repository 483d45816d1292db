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

std::string UnifyLineEndings(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      // The line feed is already written, so the LF of a CR LF pair is skipped; two CR in a row
      // still give two line feeds.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string Uint8toHex(uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The high four bits pick the first digit and the low four the second: 60 is 3 and 12, so "3C".
  return std::string { kDigits[value >> 4], kDigits[value & 0xF] };
}

}  // namespace StringUtils
