#pragma once
// Text helpers of the room model until the framework's own text module is in: names
// compare with letter case ignored (ASCII letters only for now), and server bytes become
// UTF-8 through the preferences' conversion when it is installed.
#include <string>
#include <string_view>

#include "session/RoomModelHooks.h"

namespace RoomText {

inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char ca = a[i], cb = b[i];
    if (ca >= 'A' && ca <= 'Z') ca = ca - 'A' + 'a';
    if (cb >= 'A' && cb <= 'Z') cb = cb - 'A' + 'a';
    if (ca != cb) return false;
  }
  return true;
}

inline std::string FromServer(const std::string& bytes, const std::string& encoding) {
  if (auto& h = RoomModelHooks::Current().DefineUTF8) return h(bytes, encoding);
  if (SameText(encoding, "UTF-8") || SameText(encoding, "UTF8")) return bytes;
  std::string out;
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += char(c);
    } else {
      out += char(0xC0 | c >> 6);
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace RoomText
