#include "platform/base/StringSearch.h"

#include <cstdint>
#include <string>

#include "platform/base/String.h"

namespace fw::String::detail {
namespace {

bool isAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

unsigned char lowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

Found findAsciiNoCase(std::string_view s, std::string_view find, size_t from) {
  if (find.size() > s.size()) return {};
  const unsigned char first = lowerAscii(find[0]);
  for (size_t i = from; i + find.size() <= s.size(); ++i) {
    if (lowerAscii(s[i]) != first) continue;
    // A match may start only on a character boundary; ASCII bytes always are one.
    size_t k = 1;
    while (k < find.size() && lowerAscii(s[i + k]) == lowerAscii(find[k])) ++k;
    if (k == find.size()) return {i, find.size()};
  }
  return {};
}

Found findFolded(std::string_view s, std::string_view find, size_t from) {
  const std::string want = CaseFold(find);
  for (size_t i = from; i < s.size(); i = NextChar(s, i)) {
    std::string got;
    size_t j = i;
    while (j < s.size() && got.size() < want.size()) {
      size_t next = NextChar(s, j);
      got += CaseFold(s.substr(j, next - j));
      j = next;
    }
    if (got == want) return {i, j - i};
  }
  return {};
}

}  // namespace

size_t NextChar(std::string_view s, size_t i) {
  const unsigned char c = s[i];
  size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (i + len > s.size()) return i + 1;
  for (size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return i + 1;
  return i + len;
}

size_t CharOffset(std::string_view s, int64_t n, size_t from) {
  size_t i = from;
  for (; n > 0 && i < s.size(); --n) i = NextChar(s, i);
  return i;
}

Found Find(std::string_view s, std::string_view find, size_t from, bool caseSensitive) {
  if (from > s.size()) return {};
  if (find.empty()) return {from, 0};
  if (caseSensitive) {
    // Any UTF-8 match of whole characters starts on a boundary, so the byte search holds.
    size_t pos = s.find(find, from);
    return pos == std::string_view::npos ? Found{} : Found{pos, find.size()};
  }
  return isAscii(find) ? findAsciiNoCase(s, find, from) : findFolded(s, find, from);
}

}  // namespace fw::String::detail
