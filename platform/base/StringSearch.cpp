#include "platform/base/StringSearch.h"

#include <cstdint>
#include <cstring>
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

// The first byte at or after `i` (and at most `last`) that is the letter `lower` in either
// case; last + 1 when none. Eight bytes at a time: OR-ing 0x20 folds only a letter's two
// cases onto the lower one, so a zero byte of the XOR is exactly a candidate.
size_t nextEitherCase(std::string_view s, size_t i, size_t last, unsigned char lower) {
  const uint64_t ones = 0x0101010101010101ull;
  const uint64_t pattern = ones * lower;
  for (; i + 8 <= last + 1; i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    const uint64_t x = (word | (ones * 0x20)) ^ pattern;
    const uint64_t zero = (x - ones) & ~x & (ones * 0x80);
    if (zero) return i + static_cast<size_t>(__builtin_ctzll(zero) >> 3);
  }
  for (; i <= last; ++i)
    if ((static_cast<unsigned char>(s[i]) | 0x20) == lower) return i;
  return last + 1;
}

bool hasLetter(std::string_view s) {
  for (unsigned char c : s)
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
  return false;
}

// Short texts (a name, a word of a line): a plain walk costs less than setting up the wider
// search below. Only ASCII bytes of the text can match, and each is a character boundary.
Found findShortAsciiNoCase(std::string_view s, std::string_view find, size_t from) {
  const unsigned char first = lowerAscii(find[0]);
  if (find.size() > s.size() - from) return {};
  for (size_t i = from, last = s.size() - find.size(); i <= last; ++i) {
    if (lowerAscii(s[i]) != first) continue;
    size_t k = 1;
    while (k < find.size() && lowerAscii(s[i + k]) == lowerAscii(find[k])) ++k;
    if (k == find.size()) return {i, find.size()};
  }
  return {};
}

Found findAsciiNoCase(std::string_view s, std::string_view find, size_t from) {
  if (find.size() > s.size()) return {};
  // Without letters, ignoring case changes nothing: the library's byte search serves.
  if (!hasLetter(find)) {
    size_t pos = s.find(find, from);
    return pos == std::string_view::npos ? Found{} : Found{pos, find.size()};
  }
  const unsigned char first = lowerAscii(find[0]);
  const bool firstIsLetter = first >= 'a' && first <= 'z';
  const size_t last = s.size() - find.size();  // the last place a match can start
  for (size_t i = from; i <= last; ++i) {
    if (firstIsLetter) {
      i = nextEitherCase(s, i, last, first);
    } else {
      const void* p = std::memchr(s.data() + i, first, last - i + 1);
      i = p ? static_cast<size_t>(static_cast<const char*>(p) - s.data()) : last + 1;
    }
    if (i > last) return {};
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

namespace {

// Everything but a short text searched without regard to case, kept out of line so that the
// short search needs no more than a few registers.
[[gnu::noinline]] Found findGeneral(std::string_view s, std::string_view find, size_t from, bool caseSensitive) {
  if (caseSensitive) {
    // Any UTF-8 match of whole characters starts on a boundary, so the byte search holds.
    size_t pos = s.find(find, from);
    return pos == std::string_view::npos ? Found{} : Found{pos, find.size()};
  }
  return isAscii(find) ? findAsciiNoCase(s, find, from) : findFolded(s, find, from);
}

}  // namespace

Found Find(std::string_view s, std::string_view find, size_t from, bool caseSensitive) {
  if (from > s.size()) return {};
  if (find.empty()) return {from, 0};
  if (!caseSensitive && s.size() - from <= 16 && isAscii(find)) return findShortAsciiNoCase(s, find, from);
  return findGeneral(s, find, from, caseSensitive);
}

}  // namespace fw::String::detail
