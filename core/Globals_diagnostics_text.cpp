// Clock texts and the masking of what must not reach a log file or a bug report.
#include <ctime>
#include <cstdio>

#include "core/Globals.h"
#include "core/Globals_diagnostics_support.h"

namespace Globals::diagnostics {

namespace {

// Every ring line carries the time of day; the local-time conversion is the slow part, so
// the "HH:mm:ss" of the current second is kept and only the milliseconds are new.
struct SecondCache {
  // No present-day clock second equals -1, so the first call formats the text instead of handing
  // out the empty buffer.
  time_t second = -1;
  char text[16] = {};
};

// The pointer leads into the one static buffer, which the next new second overwrites, so a caller
// must copy the text at once, as AppendTimeOfDayMs does.
const char* timeOfDay(time_t second) {
  static SecondCache cache;
  if (second != cache.second) {
    struct tm parts {};
    localtime_r(&second, &parts);
    std::strftime(cache.text, sizeof cache.text, "%H:%M:%S", &parts);
    cache.second = second;
  }
  return cache.text;
}

// Folds ASCII letters only and ignores the locale, so the bytes of a UTF-8 character pass
// unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
// The word must be lower case, as only the text is folded. The position must not lie past the end
// of the text, or the unsigned subtraction would wrap to a huge length.
bool startsWithNoCase(std::string_view text, size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (lower(text[at + i]) != word[i]) return false;
  return true;
}
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Longest first, so that "password" is not taken for "pass" and a lone "word".
constexpr std::string_view kPasswordKeys[] = {"password", "passwd", "pass", "pwd"};
// The colon belongs to the marker, so the plain word "say" in a sentence hides nothing.
constexpr std::string_view kChatMarkers[] = {"chat:", "say:", "whisper:", "talk:", "xtlk:"};

}  // namespace

void AppendTimeOfDayMs(std::string& out) {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  char ms[8];
  // The division gives 0 to 999, padded to three digits: 7089999 ns becomes ".007". Seconds and
  // milliseconds come from the same clock reading, so they cannot disagree when a second turns
  // over.
  std::snprintf(ms, sizeof ms, ".%03d", int(now.tv_nsec / 1000000));
  out += timeOfDay(now.tv_sec);
  out += ms;
}

std::string TimeOfDayMs() {
  std::string out;
  AppendTimeOfDayMs(out);
  return out;
}

std::string DateTimeNow() {
  time_t now = std::time(nullptr);
  struct tm parts {};
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

// Every entry of kPasswordKeys begins with "pa" or "pw", so false rules them all out, while true
// only asks for the full scan: "spare" passes too. A new key with another beginning must be added
// here as well, or MaskPasswords would return before looking for it.
bool MightHoldPassword(std::string_view text) {
  for (size_t i = 0; i + 3 <= text.size(); ++i) {
    char c = lower(text[i]);
    if (c == 'p' && (lower(text[i + 1]) == 'a' || lower(text[i + 1]) == 'w')) return true;
  }
  return false;
}

// Plain bytes are copied in runs: "from" is the start of the run not yet written, and each escaped
// byte closes one. Bytes from 0x80 up count as plain, which keeps UTF-8 readable. The byte 0x1B
// becomes "\x1b".
void AppendEscaped(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != 0x7F && c != '\\') continue;
    out.append(text, from, i - from);
    from = i + 1;
    out += '\\';
    switch (c) {
      case '\r': out += 'r'; break;
      case '\n': out += 'n'; break;
      case '\t': out += 't'; break;
      case '\\': out += '\\'; break;
      default:
        out += 'x';
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
  }
  out.append(text, from, text.size() - from);
}

namespace {
// Reads the length from the lead byte. A stray continuation byte, or a sequence that runs past the
// end, counts as 1, so the caller's scan moves forward on broken text too.
size_t sequenceBytes(std::string_view text, size_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  const size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  return i + n <= text.size() ? n : 1;
}
}  // namespace

std::string_view Utf8Head(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // The byte at this position is the first one dropped. If it continues a character, the cut moves
  // back, by three bytes at most: "aé" is 61 C3 A9, and with a limit of 2 the cut moves from A9 to
  // C3, leaving "a".
  size_t end = maxBytes;
  // Back over continuation bytes to the start of the character the cut falls in.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80 && maxBytes - end < 3) --end;
  return text.substr(0, end);
}

// Walks from the start, because a backslash met in the middle could be either half of an escaped
// backslash. An "\x" escape takes 4 bytes and the others 2, so "ab\x1b" with a limit of 4 gives
// "ab".
std::string_view EscapedHead(std::string_view escaped, size_t maxBytes) {
  if (escaped.size() <= maxBytes) return escaped;
  size_t i = 0;
  while (i < escaped.size()) {
    const size_t n = escaped[i] == '\\' ? (i + 1 < escaped.size() && escaped[i + 1] == 'x' ? 4 : 2)
                                        : sequenceBytes(escaped, i);
    if (i + n > maxBytes) break;
    i += n;
  }
  return escaped.substr(0, i);
}

std::string CutMark(size_t wholeBytes) { return " [cut: " + std::to_string(wholeBytes) + " bytes in all]"; }

// The mark comes on top of the limit, so a cut line is longer than its head of kLogLineBytes.
std::string CutLine(const std::string& text) {
  if (text.size() <= kLogLineBytes) return text;
  return std::string(Utf8Head(text, kLogLineBytes)) + CutMark(text.size());
}

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

std::string MaskPasswords(const std::string& text) {
  if (!MightHoldPassword(text)) return text;
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t keyLength = 0;
    // A key counts only at the start of a word, so "compass=north" stays as it is.
    if (i == 0 || !isWordChar(text[i - 1]))
      for (std::string_view key : kPasswordKeys)
        if (startsWithNoCase(text, i, key)) {
          keyLength = key.size();
          break;
        }
    if (keyLength == 0) {
      out += text[i++];
      continue;
    }
    // key, an optional closing quote, blanks, '=' or ':', blanks, an optional opening quote
    size_t j = i + keyLength;
    if (j < text.size() && (text[j] == '"' || text[j] == '\'')) ++j;
    while (j < text.size() && isBlank(text[j])) ++j;
    // Without a separator the word is ordinary text, as in "password is wrong", and is copied
    // unmasked.
    if (j >= text.size() || (text[j] != '=' && text[j] != ':')) {
      out.append(text, i, keyLength);
      i += keyLength;
      continue;
    }
    ++j;
    while (j < text.size() && isBlank(text[j])) ++j;
    char quote = 0;
    if (j < text.size() && (text[j] == '"' || text[j] == '\'')) quote = text[j++];
    // A quoted value runs to the same quote, or to the end of the text when none follows, so
    // blanks inside it are hidden too. An unquoted one stops at a blank or delimiter:
    // "pwd=abc&x=1" becomes "pwd=***&x=1".
    size_t end = j;
    while (end < text.size()) {
      char c = text[end];
      if (quote ? c == quote : (isBlank(c) || c == '&' || c == ';' || c == ',' || c == '"' || c == '\'' || c == '\n' || c == '\r'))
        break;
      ++end;
    }
    // Everything before the value is kept as written. An empty value gets no stars, and the
    // delimiter that ended the value is copied by the next round.
    out.append(text, i, j - i);
    if (end > j) out += "***";
    i = end;
  }
  return out;
}

// The first marker with text after it hides all the rest, later lines included: "say: hi there"
// becomes "say: <8 characters hidden>". The number counts bytes, so an accented letter in UTF-8
// adds more than one.
std::string HideChat(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (i > 0 && isWordChar(text[i - 1])) continue;
    for (std::string_view marker : kChatMarkers) {
      if (!startsWithNoCase(text, i, marker)) continue;
      size_t start = i + marker.size();
      while (start < text.size() && isBlank(text[start])) ++start;
      if (start == text.size()) return text;
      return text.substr(0, start) + "<" + std::to_string(text.size() - start) + " characters hidden>";
    }
  }
  return text;
}

// The closed test comes first, so the callback is not called once the main window is gone. A
// callback that was not set counts as off.
bool DebugConsoleOn() { return !MainClosed && MainDebugEnabled && MainDebugEnabled(); }

bool BetaConsoleOn() { return !MainClosed && MainBetaDebugEnabled && MainBetaDebugEnabled(); }

}  // namespace Globals::diagnostics
