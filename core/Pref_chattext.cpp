// Server texts made UTF-8 for the chat, and the character references of video titles.
#include "core/Pref.h"

namespace Pref {

namespace {

// Without an encoding, Windows Latin-1 serves. The result may refer into the caller's optional, so
// it must not outlive that argument.
const fw::TextEncoding& orLatin1(const std::optional<fw::TextEncoding>& encoding) {
  static const fw::TextEncoding latin1 = fw::TextEncoding::WindowsLatin1();
  return encoding ? *encoding : latin1;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The lead byte tells the length and each later byte carries six bits: 0x20AC becomes E2 82 AC.
// Surrogates are not refused here; the caller sorts them out.
void appendUTF8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | cp >> 6);
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | cp >> 12);
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | cp >> 18);
    out += char(0x80 | (cp >> 12 & 0x3F));
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string DefineChatUTF8(std::string_view text, const std::optional<fw::TextEncoding>& encoding) {
  // Valid UTF-8 wins over the given encoding; only other bytes are converted.
  if (text.empty() || fw::IsValidUTF8(text)) return std::string(text);
  return orLatin1(encoding).ToUTF8(text);
}

std::string DefineUTF8(std::string_view bytes, const std::optional<fw::TextEncoding>& encoding) {
  const fw::TextEncoding& enc = orLatin1(encoding);
  // Unlike DefineChatUTF8 this goes by the encoding alone and does not look at the bytes.
  if (enc.IsUTF8()) return std::string(bytes);
  return enc.ToUTF8(bytes);
}

std::string DecodeVideoTitleEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 3, "&#x") == 0 || text.compare(i, 3, "&#X") == 0) {
      size_t j = i + 3;
      uint32_t cp = 0;
      // At most six digits are taken, so cp stays within 24 bits; a seventh leaves no semicolon at
      // j and the reference remains text.
      while (j < text.size() && j - (i + 3) < 6 && hexValue(text[j]) >= 0)
        cp = cp << 4 | uint32_t(hexValue(text[j++]));
      const size_t digits = j - (i + 3);
      if (digits >= 1 && j < text.size() && text[j] == ';' && cp != 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) {
        appendUTF8(out, cp);
        i = j + 1;
        continue;
      }
    }
    // Only one character is copied after a failed match, so a reference starting further on is
    // still found: "&#x&#x41;" gives "&#xA".
    out += text[i++];
  }
  return out;
}

}  // namespace Pref
