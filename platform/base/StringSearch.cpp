#include "platform/base/StringSearch.h"

#include <glib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace fw::String::detail {
namespace {

constexpr size_t npos = std::string_view::npos;

bool isAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

unsigned char lowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
bool isLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// The first byte at or after `i` (and before `end`) that is the letter `lower` in either
// case; npos when none. Eight bytes at a time: OR-ing 0x20 folds only a letter's two cases
// onto the lower one, so a zero byte of the XOR is exactly a candidate.
size_t nextEitherCase(std::string_view s, size_t i, size_t end, unsigned char lower) {
  const uint64_t ones = 0x0101010101010101ull;
  const uint64_t pattern = ones * lower;
  for (; i + 8 <= end; i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    const uint64_t x = (word | (ones * 0x20)) ^ pattern;
    const uint64_t zero = (x - ones) & ~x & (ones * 0x80);
    if (zero) return i + static_cast<size_t>(__builtin_ctzll(zero) >> 3);
  }
  for (; i < end; ++i)
    if ((static_cast<unsigned char>(s[i]) | 0x20) == lower) return i;
  return npos;
}

size_t nextByte(std::string_view s, size_t i, size_t end, unsigned char b) {
  if (i >= end) return npos;
  const void* p = std::memchr(s.data() + i, b, end - i);
  return p ? static_cast<size_t>(static_cast<const char*>(p) - s.data()) : npos;
}

bool hasLetter(std::string_view s) {
  for (unsigned char c : s)
    if (isLetter(c)) return true;
  return false;
}

// Short texts (a name, a word of a line): a plain walk costs less than setting up the wider
// search below, and its work is bounded by the shortness. Only ASCII bytes of the text can
// match, and each is a character boundary.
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

// The folds of the characters of two bytes, U+0080 to U+07FF, by code point.
struct FoldedPair {
  char bytes[4];
  size_t length;
};
const FoldedPair* foldedPairs() {
  static const std::vector<FoldedPair> table = [] {
    std::vector<FoldedPair> t(0x800);
    for (unsigned c = 0x80; c < 0x800; ++c) {
      const char utf8[2] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
      std::string folded;
      AppendFoldedChar(folded, std::string_view(utf8, 2));
      t[c].length = folded.size();
      std::memcpy(t[c].bytes, folded.data(), folded.size());
    }
    return t;
  }();
  return table.data();
}

// The texts the search reads, each as the bytes it compares.
// The bytes as they are.
struct PlainText {
  std::string_view s;
  unsigned char at(size_t i) const { return static_cast<unsigned char>(s[i]); }
  bool reaches(size_t end) const { return end <= s.size(); }
  // The first place at or after `i` that holds `b`, or npos.
  size_t next(size_t i, unsigned char b) const { return nextByte(s, i, s.size(), b); }
};

// ASCII letters in lower case; no other byte changes.
struct AsciiFoldedText {
  std::string_view s;
  unsigned char at(size_t i) const { return lowerAscii(static_cast<unsigned char>(s[i])); }
  bool reaches(size_t end) const { return end <= s.size(); }
  size_t next(size_t i, unsigned char b) const {
    return isLetter(b) ? nextEitherCase(s, i, s.size(), b) : nextByte(s, i, s.size(), b);
  }
};

// The text from a start, each character case-folded, made only as far as the search reads
// it (at most twice that), so that repeated searches along one text fold each part once.
// Marks the bytes where a character's fold begins: a match must begin and end on one.
struct FoldedText {
  std::string_view s;
  size_t read;  // bytes of `s` folded so far
  std::string f;
  std::vector<uint64_t> starts;

  FoldedText(std::string_view text, size_t from) : s(text), read(from), starts(1, 0) {}
  unsigned char at(size_t i) const { return static_cast<unsigned char>(f[i]); }
  void foldTo(size_t want) {
    if (want > f.capacity()) f.reserve(std::min(want, 2 * (s.size() - read) + f.size()) + 4);
    while (read < s.size() && f.size() < want) {
      starts[f.size() / 64] |= uint64_t(1) << (f.size() % 64);
      const unsigned char b = static_cast<unsigned char>(s[read]);
      if (b < 0x80) {
        f += static_cast<char>(lowerAscii(b));
        ++read;
      } else {
        const size_t next = NextChar(s, read);
        if (next - read == 2 && b >= 0xC2) {
          // Two-byte characters (most letters beyond ASCII) from a table made once.
          const FoldedPair& p = foldedPairs()[((b & 0x1Fu) << 6) | (static_cast<unsigned char>(s[read + 1]) & 0x3Fu)];
          f.append(p.bytes, p.length);
        } else {
          AppendFoldedChar(f, s.substr(read, next - read));
        }
        read = next;
      }
      if (f.size() / 64 >= starts.size()) starts.resize(std::max(f.size() / 64 + 1, 2 * starts.size()), 0);
    }
  }
  // At least `end` folded bytes (or the whole text), folding twice what is there when more
  // are wanted.
  bool reaches(size_t end) {
    if (end > f.size()) foldTo(std::max(end, 2 * f.size()));
    return end <= f.size();
  }
  size_t next(size_t i, unsigned char b) {
    for (;;) {
      const size_t found = nextByte(f, i, f.size(), b);
      if (found != npos || read == s.size()) return found;
      i = std::max(i, f.size());
      foldTo(std::max(f.size() + 1, 2 * f.size()));
    }
  }
  // A boundary between characters: every folded byte up to the end of what is folded
  // belongs to a whole character.
  bool boundary(size_t i) const { return i == f.size() || (starts[i / 64] >> (i % 64) & 1); }
  // Characters whose fold begins at or after folded byte `a` and before `b`.
  size_t startsBetween(size_t a, size_t b) const {
    size_t n = 0;
    while (a < b) {
      const size_t lo = a % 64, bits = std::min<size_t>(64 - lo, b - a);
      uint64_t word = starts[a / 64] >> lo;
      if (bits < 64) word &= (uint64_t(1) << bits) - 1;
      n += size_t(__builtin_popcountll(word));
      a += bits;
    }
    return n;
  }
};

// Crochemore and Perrin's two-way search: the pattern is cut where its right part is the
// greatest suffix under one byte order or the reversed one; comparing the right part, then
// the left, and shifting by what each mismatch proves, reads each text byte a bounded number
// of times (at most about twice in all), whatever the pattern and text, and needs no table.
struct TwoWay {
  std::string_view x;
  ptrdiff_t m, ell, per;
  bool periodic;

  static void maxSuffix(std::string_view x, bool reversed, ptrdiff_t& start, ptrdiff_t& period) {
    const ptrdiff_t m = ptrdiff_t(x.size());
    ptrdiff_t ms = -1, j = 0, k = 1, p = 1;
    while (j + k < m) {
      const unsigned char a = x[size_t(j + k)], b = x[size_t(ms + k)];
      if (reversed ? a > b : a < b) {
        j += k;
        k = 1;
        p = j - ms;
      } else if (a == b) {
        if (k != p) {
          ++k;
        } else {
          j += p;
          k = 1;
        }
      } else {
        ms = j;
        j = ms + 1;
        k = p = 1;
      }
    }
    start = ms;
    period = p;
  }

  explicit TwoWay(std::string_view pattern) : x(pattern), m(ptrdiff_t(pattern.size())) {
    ptrdiff_t i, p, j, q;
    maxSuffix(x, false, i, p);
    maxSuffix(x, true, j, q);
    if (i > j) {
      ell = i;
      per = p;
    } else {
      ell = j;
      per = q;
    }
    periodic = std::memcmp(x.data(), x.data() + per, size_t(ell + 1)) == 0;
    if (!periodic) per = std::max(ell + 1, m - ell - 1) + 1;
  }

  // The first place at or after `from` where the pattern stands in `y` and `accept` takes
  // it; npos when none.
  template <class Text, class Accept>
  size_t find(Text& y, size_t from, Accept accept) const {
    const unsigned char pivot = static_cast<unsigned char>(x[size_t(ell + 1)]);
    ptrdiff_t memory = -1;
    size_t j = from;
    while (y.reaches(j + size_t(m))) {
      ptrdiff_t i = std::max(ell, memory) + 1;
      if (memory < 0 && y.at(j + size_t(i)) != pivot) {
        // No place before the next pivot byte can match: the library's byte search finds it.
        const size_t at = y.next(j + size_t(i) + 1, pivot);
        if (at == npos) return npos;
        j = at - size_t(i);
        continue;
      }
      while (i < m && static_cast<unsigned char>(x[size_t(i)]) == y.at(j + size_t(i))) ++i;
      if (i < m) {
        j += size_t(i - ell);
        memory = -1;
        continue;
      }
      i = ell;
      const ptrdiff_t floor = periodic ? memory : -1;
      while (i > floor && static_cast<unsigned char>(x[size_t(i)]) == y.at(j + size_t(i))) --i;
      if (i <= floor && accept(j)) return j;
      j += size_t(per);
      if (periodic) memory = m - per - 1;
    }
    return npos;
  }
};

}  // namespace

void AppendFoldedChar(std::string& out, std::string_view c) {
  const unsigned char b = static_cast<unsigned char>(c[0]);
  if (b < 0x80) {
    out += static_cast<char>(lowerAscii(b));
    return;
  }
  const gunichar u = g_utf8_get_char_validated(c.data(), static_cast<gssize>(c.size()));
  if (u == static_cast<gunichar>(-1) || u == static_cast<gunichar>(-2)) {
    out.append(c);
    return;
  }
  // The simple per-character mapping keeps one character for one, as comparisons of names
  // need.
  char buf[6];
  out.append(buf, static_cast<size_t>(g_unichar_to_utf8(g_unichar_tolower(g_unichar_toupper(u)), buf)));
}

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

enum class SearchMode { Empty, Plain, AsciiFolded, Folded };

struct Searcher::State {
  std::string_view s;
  SearchMode mode;
  std::string want;  // the part as compared, where that is not the part itself
  std::string_view pattern;
  std::optional<TwoWay> twoWay;
  // Beyond ASCII: the text folded from the first search's start, and a place that is the
  // start of one character in the text (`textAt`) and in the folded text (`foldedAt`).
  std::optional<FoldedText> folded;
  size_t textAt = 0, foldedAt = 0;

  State(std::string_view text, std::string_view find, bool caseSensitive) : s(text) {
    if (find.empty()) {
      mode = SearchMode::Empty;
      return;
    }
    // Any UTF-8 match of whole characters starts on a boundary, so a byte search holds; so
    // it does for a part without letters, where ignoring case changes nothing.
    if (caseSensitive || (isAscii(find) && !hasLetter(find))) {
      mode = SearchMode::Plain;
      pattern = find;
    } else if (isAscii(find)) {
      mode = SearchMode::AsciiFolded;
      want = find;
      for (char& c : want) c = static_cast<char>(lowerAscii(static_cast<unsigned char>(c)));
      pattern = want;
    } else {
      mode = SearchMode::Folded;
      for (size_t i = 0; i < find.size();) {
        const size_t next = NextChar(find, i);
        AppendFoldedChar(want, find.substr(i, next - i));
        i = next;
      }
      pattern = want;
    }
    twoWay.emplace(pattern);
  }

  // Moves both places on to the character of the text that starts at `to`.
  void foldedTo(size_t to) {
    if (!folded || to < textAt) {
      folded.emplace(s, to);
      textAt = to;
      foldedAt = 0;
    }
    for (; textAt < to; textAt = NextChar(s, textAt)) {
      folded->reaches(foldedAt + 5);  // a character folds to at most four bytes
      do ++foldedAt;
      while (!folded->boundary(foldedAt));
    }
  }

  Found next(size_t from) {
    switch (mode) {
      case SearchMode::Empty: return {from, 0};
      case SearchMode::Plain: {
        PlainText text{s};
        const size_t at = twoWay->find(text, from, [](size_t) { return true; });
        return at == npos ? Found{} : Found{at, pattern.size()};
      }
      case SearchMode::AsciiFolded: {
        AsciiFoldedText text{s};
        const size_t at = twoWay->find(text, from, [](size_t) { return true; });
        return at == npos ? Found{} : Found{at, pattern.size()};
      }
      case SearchMode::Folded: break;
    }
    foldedTo(from);
    FoldedText& text = *folded;
    const size_t m = pattern.size();
    const size_t at =
        twoWay->find(text, foldedAt, [&](size_t j) { return text.boundary(j) && text.boundary(j + m); });
    if (at == npos) return {};
    const size_t begin = CharOffset(s, int64_t(text.startsBetween(foldedAt, at)), textAt);
    const size_t end = CharOffset(s, int64_t(text.startsBetween(at, at + m)), begin);
    textAt = end;
    foldedAt = at + m;
    return {begin, end - begin};
  }
};

Searcher::Searcher(std::string_view s, std::string_view find, bool caseSensitive)
    : state_(std::make_unique<State>(s, find, caseSensitive)) {}
Searcher::~Searcher() = default;

Found Searcher::Next(size_t from) {
  if (from > state_->s.size()) return {};
  return state_->next(from);
}

Found Find(std::string_view s, std::string_view find, size_t from, bool caseSensitive) {
  if (from > s.size()) return {};
  if (find.empty()) return {from, 0};
  if (!caseSensitive && s.size() - from <= 16 && isAscii(find)) return findShortAsciiNoCase(s, find, from);
  return Searcher(s, find, caseSensitive).Next(from);
}

}  // namespace fw::String::detail
