#include "wire/WireText.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/StringUtils.h"
#include "platform/base/Exceptions.h"
#include "platform/base/TextEncoding.h"

namespace WireText {

namespace {

// The special spaces a name may carry, as their UTF-8 bytes: no-break, en quad to hair
// space, narrow no-break, medium mathematical and ideographic space.
const std::vector<std::string>& specialSpaces() {
  static const std::vector<std::string> spaces = [] {
    std::vector<std::string> s {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    for (int last = 0x80; last <= 0x8A; ++last) s.push_back(std::string("\xE2\x80") + static_cast<char>(last));
    return s;
  }();
  return spaces;
}

std::string plainSpaces(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t length = 0;
    for (const std::string& space : specialSpaces())
      if (text.compare(i, space.size(), space) == 0) length = space.size();
    if (length > 0) {
      out.push_back(' ');
      i += length;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

// The encoding of that name; Windows-1252 for none and for a name no encoding has.
fw::TextEncoding named(const std::string& encoding) {
  if (encoding.empty()) return fw::TextEncoding::WindowsLatin1();
  try {
    return fw::TextEncoding::FromInternetName(encoding);
  } catch (const fw::RuntimeException&) {
    return fw::TextEncoding::WindowsLatin1();
  }
}

}  // namespace

bool IsUTF8Name(const std::string& encoding) {
  std::string n;
  for (char c : encoding)
    if (c != '-' && c != '_') n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return n == "utf8";
}

std::string DefineChatOutEncoding(const std::string& utf8, const std::string& encoding, bool* isUTF8) {
  if (isUTF8) *isUTF8 = true;
  if (utf8.empty() || IsUTF8Name(encoding) || !fw::IsValidUTF8(utf8)) return utf8;
  const fw::TextEncoding server = named(encoding);
  std::string out = server.FromUTF8(utf8);
  // A character the encoding lacks came out as "?": keep every character rather than lose one.
  if (server.ToUTF8(out) != utf8) return utf8;
  if (isUTF8) *isUTF8 = false;
  return out;
}

std::string DefineOutEncoding(const std::string& utf8, const std::string& encoding, bool* isUTF8) {
  if (isUTF8) *isUTF8 = true;
  if (IsUTF8Name(encoding) || !fw::IsValidUTF8(utf8)) return utf8;
  if (isUTF8) *isUTF8 = false;
  return named(encoding).FromUTF8(plainSpaces(utf8));
}

std::string CutForWire(const std::string& text, int64_t maxBytes, bool isUTF8, const std::string& encoding) {
  if (isUTF8) return StringUtils::trunkUnicode(text, maxBytes);
  const auto max = static_cast<size_t>(std::max<int64_t>(maxBytes, 0));
  if (text.size() <= max) return text;
  // In an encoding of several bytes a character, a cut inside one leaves bytes that do not
  // come back as they went: drop them too.
  const fw::TextEncoding server = named(encoding);
  std::string cut = text.substr(0, max);
  while (!cut.empty() && server.FromUTF8(server.ToUTF8(cut)) != cut) cut.pop_back();
  return cut;
}

}  // namespace WireText
