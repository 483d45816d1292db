/*
 * Counts lines, numbers them and finds where one starts by walking the raw UTF-8 bytes; a CR
 * directly before an LF is not counted as a break itself.
 */
#include "windows/cyborg/CyborgLines.h"

namespace CyborgLines {

namespace {
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

int64_t TotalLines(std::string_view text) {
  int64_t lines = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') ++lines;
    else if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) ++lines;
  }
  return lines;
}

std::string GutterText(int64_t lines) {
  std::string out;
  if (lines < 1) return out;
  out.reserve(static_cast<size_t>(lines) * 6);
  for (int64_t n = 1; n <= lines; ++n) {
    if (n > 1) out.push_back('\n');
    out += std::to_string(n);
  }
  return out;
}

int64_t LineStart(std::string_view text, int64_t line) {
  int64_t pos = 0, at = 1;
  for (size_t i = 0; i < text.size() && at < line; ++i) {
    if (continuation(text[i])) continue;
    ++pos;
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++at;
  }
  return pos;
}

}  // namespace CyborgLines
