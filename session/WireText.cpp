#include "session/WireText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace WireText {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page leaves a byte unassigned.
constexpr std::array<char32_t, 32> kHighControls {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes UTF-8; false on a malformed sequence.
bool decode(const std::string& s, std::vector<char32_t>& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<uint8_t>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) return false;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<uint8_t>(s[i + k]);
      if ((d >> 6) != 2) return false;
      cp = cp << 6 | (d & 0x3F);
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return true;
}

int cp1252Byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == cp && cp != 0) return static_cast<int>(0x80 + i);
  return -1;
}

bool isSpecialSpace(char32_t cp) {
  return cp == 0xA0 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

bool isInvisible(char32_t cp) {
  return cp == 32 || cp == 160 || cp == 173 || cp == 847 || cp == 4447 || cp == 4448 || cp == 6068 ||
         cp == 6069 || cp == 6158 || (cp >= 8192 && cp <= 8207) || (cp >= 8232 && cp <= 8239) ||
         (cp >= 8287 && cp <= 8303) || cp == 12288 || cp == 12644 || (cp >= 65024 && cp <= 65039) ||
         cp == 65279 || cp == 65440;
}

std::string replaceBreaks(const std::string& text, char with) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      out.push_back(with);
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out.push_back(with);
    } else if (c != 127) {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

bool IsUTF8Name(const std::string& encoding) {
  std::string n;
  for (char c : encoding)
    if (c != '-' && c != '_') n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return n == "utf8";
}

std::string SanitizeChatLine(const std::string& text, bool keepBreaks) {
  return replaceBreaks(text, keepBreaks ? '\x0B' : ' ');
}

std::string DefineChatOutEncoding(const std::string& utf8, const std::string& encoding, bool* isUTF8) {
  if (isUTF8) *isUTF8 = true;
  if (utf8.empty() || IsUTF8Name(encoding)) return utf8;
  std::vector<char32_t> cps;
  if (!decode(utf8, cps)) return utf8;
  std::string out;
  out.reserve(cps.size());
  for (char32_t cp : cps) {
    const int b = cp1252Byte(cp);
    if (b < 0) return utf8;  // keep every character rather than lose one
    out.push_back(static_cast<char>(b));
  }
  if (isUTF8) *isUTF8 = false;
  return out;
}

std::string DefineOutEncoding(const std::string& utf8, const std::string& encoding, bool* isUTF8) {
  if (isUTF8) *isUTF8 = true;
  if (IsUTF8Name(encoding)) return utf8;
  std::vector<char32_t> cps;
  if (!decode(utf8, cps)) return utf8;
  std::string out;
  for (char32_t cp : cps) {
    const int b = isSpecialSpace(cp) ? ' ' : cp1252Byte(cp);
    out.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  if (isUTF8) *isUTF8 = false;
  return out;
}

std::string trunkUnicode(const std::string& text, int64_t maxBytes, bool isUTF8) {
  if (maxBytes < 0) maxBytes = 0;
  if (static_cast<int64_t>(text.size()) <= maxBytes) return text;
  size_t cut = static_cast<size_t>(maxBytes);
  if (isUTF8)
    while (cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

std::string CleanUserName(const std::string& text) {
  std::string out;
  for (char c : text)
    if (static_cast<uint8_t>(c) >= 32 && c != 127) out.push_back(c);
  std::vector<char32_t> cps;
  if (decode(out, cps) && std::all_of(cps.begin(), cps.end(), isInvisible)) return {};
  return out;
}

}  // namespace WireText
