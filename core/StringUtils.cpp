/*
 * Packs text and integers into raw bytes and back, strips or replaces characters in names and chat
 * lines, and escapes text for HTML and JSON. Code that must keep characters whole steps through
 * UTF-8 with sequenceLength, which moves on by at least one byte even in broken text, so those
 * loops end. Reads of numbers from bytes share one global four-byte block, made on first use.
 * FilterAccents works from a global table that starts empty, so LoadAccentFilters has to run
 * before it changes anything.
 */
#include "core/StringUtils.h"

#include <algorithm>

#include "platform/data/Codec.h"
#include "platform/base/String.h"

namespace StringUtils {

namespace {

// Byte length of the UTF-8 sequence that starts at text[i]; 1 for a byte that starts no
// valid sequence, so that broken text still walks forward one byte at a time.
size_t sequenceLength(std::string_view text, size_t i) {
  auto b = static_cast<unsigned char>(text[i]);
  // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
  // continuation byte such as 0x80 fits no pattern and gives 0.
  size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

// The code point of the sequence of length n at text[i] (a lone byte stands for itself).
uint32_t codePoint(std::string_view text, size_t i, size_t n) {
  auto b = static_cast<unsigned char>(text[i]);
  if (n == 1) return b;
  // The mask drops the length bits. For C3 A9, n is 2 and the mask 0x1F, leaving 3; then 3 << 6 |
  // 0x29 gives 0xE9.
  uint32_t cp = b & (0xFF >> (n + 1));
  for (size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return cp;
}

// Code points that show nothing by themselves: spaces, the soft hyphen, zero-width and direction
// marks, fillers and variation selectors. Control characters are not listed, as CleanUserName
// drops them first.
bool isInvisible(uint32_t c) {
  return c == 32 || c == 160 || c == 173 || c == 847 || c == 4447 || c == 4448 || c == 6068 || c == 6069 ||
         c == 6158 || (c >= 8192 && c <= 8207) || (c >= 8232 && c <= 8239) || (c >= 8287 && c <= 8303) ||
         c == 12288 || c == 12644 || (c >= 65024 && c <= 65039) || c == 65279 || c == 65440;
}

uint64_t readBytes(std::string_view bytes, int width, bool littleEndian) {
  if (AsciiConverter.IsNil()) LoadAsciiConverter();
  // The block is zeroed first, so a short text never picks up the bytes of an earlier call.
  for (int i = 0; i < 4; ++i) AsciiConverter.SetByte(i, 0);
  AsciiConverter.SetStringValue(0, bytes.substr(0, width));
  // The block is shared between calls, so the byte order is set anew before the read.
  AsciiConverter.SetLittleEndian(littleEndian);
  return width == 4 ? AsciiConverter.UInt32Value(0) : AsciiConverter.UInt16Value(0);
}

}  // namespace

// Scratch space: Ascii2Long and Ascii2Short overwrite it on each call, so nothing kept here lasts.
fw::MemoryBlock AsciiConverter;
std::vector<std::string> AccentFilters;

std::string makePstring(std::string_view text) {
  // A single length byte counts to 255 at most; the text beyond that is dropped.
  size_t n = std::min<size_t>(text.size(), 255);
  std::string out(1, static_cast<char>(n));
  out.append(text.substr(0, n));
  return out;
}

std::string PstringPADDING(std::string_view text, int64_t width) {
  if (width <= 0) return {};
  // One byte of the width goes to the length, so width 5 keeps "hell" of "hello". As the kept text
  // fits in width - 1, the replace below never makes the field longer, and unused bytes stay zero.
  std::string kept = trunkUnicode(text, std::min<int64_t>(width - 1, 255));
  std::string out(size_t(width), '\0');
  out[0] = static_cast<char>(kept.size());
  out.replace(1, kept.size(), kept);
  return out;
}

// The zero is part of the returned string's size: "ab" gives three bytes.
std::string makeCString(std::string_view text) {
  std::string out(text);
  out.push_back('\0');
  return out;
}

std::string hackoffdata(std::string_view text, std::string_view separator) {
  // An empty separator would be found at 0 and cut everything away, so it counts as not found and
  // the whole text comes back.
  size_t at = separator.empty() ? std::string_view::npos : text.find(separator);
  return std::string(at == std::string_view::npos ? text : text.substr(0, at));
}

// The other half of hackoffdata: "a=b=c" split at "=" gives "a" there and "b=c" here. Without a
// separator in the text both return all of it.
std::string hackoffdata1(std::string_view text, std::string_view separator) {
  size_t at = separator.empty() ? std::string_view::npos : text.find(separator);
  return std::string(at == std::string_view::npos ? text : text.substr(at + separator.size()));
}

void LoadAsciiConverter() { AsciiConverter = fw::MemoryBlock(4); }

int64_t Ascii2Long(std::string_view bytes, bool littleEndian) {
  // The cast through int32_t restores the sign: four FF bytes give -1, not 4294967295.
  return static_cast<int32_t>(readBytes(bytes, 4, littleEndian));
}

int64_t Ascii2Short(std::string_view bytes, bool littleEndian) {
  return static_cast<int16_t>(readBytes(bytes, 2, littleEndian));
}

std::string Long2Ascii(int64_t value, bool littleEndian) {
  auto v = static_cast<uint32_t>(value);
  std::string out(4, '\0');
  // Writes the low 32 bits, lowest byte first, and picks its place by byte order: 1 becomes 01 00
  // 00 00 little-endian and 00 00 00 01 otherwise.
  for (int i = 0; i < 4; ++i) out[littleEndian ? i : 3 - i] = static_cast<char>(v >> (8 * i));
  return out;
}

std::string Short2Ascii(int64_t value, bool littleEndian) {
  auto v = static_cast<uint16_t>(value);
  std::string out(2, '\0');
  out[littleEndian ? 0 : 1] = static_cast<char>(v);
  out[littleEndian ? 1 : 0] = static_cast<char>(v >> 8);
  return out;
}

fw::MemoryBlock str2block(std::string_view text, bool littleEndian) {
  if (text.empty()) return {};
  auto block = fw::MemoryBlock::FromString(text);
  block.SetLittleEndian(littleEndian);
  return block;
}

std::string CleanUserName(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 32 && c != 127) out.push_back(c);
  for (size_t i = 0; i < out.size();) {
    size_t n = sequenceLength(out, i);
    // One visible character is enough to keep the whole cleaned text, its spaces included. A name
    // made of blanks alone falls out of the loop and becomes empty.
    if (!isInvisible(codePoint(out, i, n))) return out;
    i += n;
  }
  return {};
}

// Working by bytes leaves multi-byte characters whole, since their bytes are all 0x80 or above.
std::string stringfilter(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '/' && static_cast<unsigned char>(c) >= 32 && c != 127) out.push_back(c);
  return out;
}

std::string filterMediaName(std::string_view name) {
  size_t end = name.size();
  while (end > 0 && (name[end - 1] == ' ' || name[end - 1] == '\t')) --end;
  // Slashes and dots vanish without splitting the name: "my.pic/1.png" becomes "mypic1png".
  std::string out = stringfilter(name.substr(0, end));
  std::erase(out, '.');
  return out;
}

std::string SanitizeChatLine(std::string_view text, bool keepBreaks) {
  const char lineBreak = keepBreaks ? '\x0B' : ' ';
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      // Skips the second half of a "\r\n" pair, which would else give two breaks.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.push_back(lineBreak);
    } else if (c == '\n') {
      out.push_back(lineBreak);
    } else if (c != 127) {
      out.push_back(c);
    }
  }
  return out;
}

std::string trunkUnicode(std::string_view text, int64_t maxBytes) {
  if (static_cast<int64_t>(text.size()) <= maxBytes) return std::string(text);
  // Must come before the loop, where a negative limit cast to size_t would become a huge one.
  if (maxBytes <= 0) return {};
  size_t cut = 0;
  for (size_t i = 0; i < text.size();) {
    size_t n = sequenceLength(text, i);
    // Stops before a character that would cross the limit: "aé" is three bytes, so a limit of 2
    // keeps just "a".
    if (i + n > static_cast<size_t>(maxBytes)) break;
    i += n;
    cut = i;
  }
  return std::string(text.substr(0, cut));
}

bool isHTTPurl(std::string_view text) {
  using fw::String::Equals, fw::String::Left;
  return Equals(Left(text, 7), "http://") || Equals(Left(text, 8), "https://");
}

std::optional<fw::RegExMatch> RegExExtract(std::string_view text, const std::string& pattern) {
  fw::RegEx re;
  re.SearchPattern = pattern;
  return re.Search(text);
}

std::string RegExSearch(std::string_view text, const std::string& pattern, int64_t group) {
  std::optional<fw::RegExMatch> match = RegExExtract(text, pattern);
  // A group out of range gives the same empty text as no match.
  if (!match || group < 0 || group >= match->SubExpressionCount()) return {};
  return match->SubExpressionString(group);
}

std::string SafeFileName(std::string_view name) {
  std::string_view last = name;
  // Keeps what follows the last slash of either kind, so "../x/a.txt. " ends up as "a.txt" and a
  // text ending in a slash gives an empty name.
  const size_t slash = last.find_last_of("/\\");
  if (slash != std::string_view::npos) last = last.substr(slash + 1);
  std::string out;
  for (char c : last)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out.push_back(c);
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(out.begin());
  if (out.empty() || out == "." || out == "..") return {};
  return out;
}

std::string urlfilename(std::string_view text) {
  std::optional<fw::RegExMatch> match = RegExExtract(text, R"(.*[/\\]([^/?#\s]+))");
  if (!match) return std::string(text);
  return fw::Codec::DecodeURLComponent(match->SubExpressionString(1));
}

// Entries go in pairs, the replacement first and then the characters it stands for; FilterAccents
// relies on that order.
void LoadAccentFilters() {
  AccentFilters = {
      "a", "àáâãäåāăą", "A", "ÀÁÂÃÄÅĀĂĄ", "c", "çćĉċč",      "C", "ÇĆĈĊČ",      "d", "ďđ",
      "D", "ĎĐ",        "e", "èéêëēĕėęě", "E", "ÈÉÊËĒĔĖĘĚ", "g", "ĝğġģ",       "G", "ĜĞĠĢ",
      "h", "ĥħ",        "H", "ĤĦ",        "i", "ìíîïĩīĭįı", "I", "ÌÍÎÏĨĪĬĮİ", "j", "ĵ",
      "J", "Ĵ",         "k", "ķ",         "K", "Ķ",         "l", "ĺļľŀł",      "L", "ĹĻĽĿŁ",
      "n", "ñńņňŉ",     "N", "ÑŃŅŇ",      "o", "òóôõöøōŏő", "O", "ÒÓÔÕÖØŌŎŐ", "r", "ŕŗř",
      "R", "ŔŖŘ",       "s", "śŝşš",      "S", "ŚŜŞŠ",      "t", "ţťŧ",        "T", "ŢŤŦ",
      "u", "ùúûüũūŭůűų", "U", "ÙÚÛÜŨŪŬŮŰŲ", "w", "ŵ",       "W", "Ŵ",          "y", "ýÿŷ",
      "Y", "ÝŸŶ",       "z", "źżž",       "Z", "ŹŻŽ",
  };
}

std::string FilterAccents(std::string_view text) {
  std::string current(text);
  // One pass over the text for each pair, last pair first. The test comes before the decrement, so
  // the unsigned index stops cleanly at 0.
  for (size_t pair = AccentFilters.size() / 2; pair-- > 0;) {
    const std::string& replacement = AccentFilters[2 * pair];
    std::string_view set = AccentFilters[2 * pair + 1];
    std::string out;
    out.reserve(current.size());
    for (size_t i = 0; i < current.size();) {
      size_t n = sequenceLength(current, i);
      std::string_view ch(current.data() + i, n);
      bool hit = false;
      for (size_t j = 0; j < set.size() && !hit;) {
        size_t m = sequenceLength(set, j);
        // Compares whole characters, because "é" and "à" share the first byte C3 and a search by
        // bytes would confuse them.
        hit = set.substr(j, m) == ch;
        j += m;
      }
      if (hit) out += replacement;
      else out += ch;
      i += n;
    }
    current = std::move(out);
  }
  return current;
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    switch (c) {
      // Each input character is looked at once, so the "&" of an added "&lt;" is not escaped
      // again.
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace StringUtils

std::string StringUtils::escapeJsonString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    switch (ch) {
      case '\\': out += "\\\\"; break;
      // JSON allows this escape without requiring it; it turns "</" into "<\/", which cannot close
      // a script element in a page.
      case '/': out += "\\/"; break;
      case '"': out += "\\\""; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += ch; break;
    }
  }
  return out;
}
