/*
 * Works on UTF-8 text held as bytes, in two families: functions that count characters, stepping
 * with NextChar and turning counts into byte offsets with CharOffset, and those ending in B, which
 * count bytes. Positions handed to callers by the InStr functions start at 1, with 0 for not
 * found. Caseless comparison and hashing rest on the same folding. Replacing, splitting and field
 * counting share one loop: ask the Searcher for the next match from at, deal with the text before
 * it, then move at past the match.
 */
#include "platform/base/String.h"

#include <glib.h>

#include <algorithm>
#include <functional>

#include "platform/base/StringSearch.h"

namespace fw::String {
using detail::CharOffset;
using detail::Find;
using detail::NextChar;

namespace {

bool isAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// Each character through `map`; bytes that are no character pass unchanged.
std::string mapChars(std::string_view s, const std::function<gunichar(gunichar, size_t)>& map) {
  std::string out;
  out.reserve(s.size());
  size_t index = 0;
  for (size_t i = 0; i < s.size(); ++index) {
    size_t next = NextChar(s, i);
    gunichar c = g_utf8_get_char_validated(s.data() + i, static_cast<gssize>(next - i));
    // GLib returns -1 for an invalid sequence and -2 for an incomplete one; neither may reach the
    // map, which expects a real code point.
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      out.append(s.substr(i, next - i));
    } else {
      // g_unichar_to_utf8 requires room for six bytes and writes no terminator, hence the explicit
      // length.
      char buf[6];
      out.append(buf, static_cast<size_t>(g_unichar_to_utf8(map(c, index), buf)));
    }
    i = next;
  }
  return out;
}

// Needs i inside the text and next at the end of that character. The decoder's error values are
// huge as unsigned numbers, so the range test also rejects invalid bytes.
bool isSpaceAt(std::string_view s, size_t i, size_t next) {
  unsigned char b = s[i];
  if (b < 0x80) return b == ' ' || b == '\t' || b == '\n' || b == '\r' || b == '\v' || b == '\f';
  gunichar c = g_utf8_get_char_validated(s.data() + i, static_cast<gssize>(next - i));
  return c < 0x110000 && g_unichar_isspace(c);
}

// A negative count becomes 0 here, since the bare cast would make it a huge one.
size_t clampCount(int64_t count) { return count <= 0 ? 0 : static_cast<size_t>(count); }

}  // namespace

std::string CaseFold(std::string_view s) {
  if (isAscii(s)) {
    std::string out(s);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
  }
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t next = NextChar(s, i);
    detail::AppendFoldedChar(out, s.substr(i, next - i));
    i = next;
  }
  return out;
}

std::string HostToASCII(std::string_view host) {
  // GLib needs a terminated string, which a view does not promise. A host it cannot convert gives
  // an empty result.
  const std::string text(host);
  gchar* ascii = g_hostname_to_ascii(text.c_str());
  if (!ascii) return {};
  std::string out = CaseFold(ascii);
  g_free(ascii);
  return out;
}

int Compare(std::string_view a, std::string_view b, bool caseSensitive) {
  auto sign = [](int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; };
  if (caseSensitive) return sign(a.compare(b));
  if (isAscii(a) && isAscii(b)) {
    // Sorted lists and maps compare names all the time; plain ASCII needs no folded copies.
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      unsigned char x = a[i], y = b[i];
      if (x >= 'A' && x <= 'Z') x += 32;
      if (y >= 'A' && y <= 'Z') y += 32;
      if (x != y) return x < y ? -1 : 1;
    }
    // The shared part is equal, so the shorter text sorts first: "ab" against "abc" gives 0 - 1 =
    // -1.
    return sign(static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size()));
  }
  return sign(CaseFold(a).compare(CaseFold(b)));
}

bool Equals(std::string_view a, std::string_view b, bool caseSensitive) {
  if (caseSensitive) return a == b;
  // One walk over texts of one length: a differing ASCII letter after an ASCII start
  // decides, as folding keeps ASCII in place; any other byte needs the folded texts.
  if (a.size() == b.size()) {
    for (size_t i = 0; i < a.size(); ++i) {
      unsigned char x = a[i], y = b[i];
      // The bitwise or has its top bit set when either byte lies outside ASCII, so one test covers
      // both texts.
      if ((x | y) & 0x80) return CaseFold(a) == CaseFold(b);
      if (x >= 'A' && x <= 'Z') x += 32;
      if (y >= 'A' && y <= 'Z') y += 32;
      if (x != y) return false;
    }
    return true;
  }
  // The lengths differ here, which settles it for two ASCII texts. Folding other characters can
  // change their byte count, so those still need comparing in folded form.
  if (isAscii(a) && isAscii(b)) return false;
  return CaseFold(a) == CaseFold(b);
}

// Hashing the folded text gives "Key" and "KEY" one hash, as an unordered container needs when its
// equality ignores case.
size_t CaseHash::operator()(std::string_view s) const { return std::hash<std::string>()(CaseFold(s)); }

std::string Lowercase(std::string_view s) {
  return mapChars(s, [](gunichar c, size_t) { return g_unichar_tolower(c); });
}

std::string Uppercase(std::string_view s) {
  return mapChars(s, [](gunichar c, size_t) { return g_unichar_toupper(c); });
}

// Relies on mapChars visiting characters from left to right, as wordStart carries over from one to
// the next. Digits and apostrophes count as part of a word, so "don't STOP" becomes "Don't Stop"
// and not "Don'T Stop".
std::string Titlecase(std::string_view s) {
  bool wordStart = true;
  return mapChars(s, [&wordStart](gunichar c, size_t) {
    bool letter = g_unichar_isalnum(c) || c == '\'';
    gunichar mapped = !letter ? c : wordStart ? g_unichar_totitle(c) : g_unichar_tolower(c);
    wordStart = !letter;
    return mapped;
  });
}

int64_t Len(std::string_view s) {
  int64_t n = 0;
  for (size_t i = 0; i < s.size(); i = NextChar(s, i)) ++n;
  return n;
}

std::string Left(std::string_view s, int64_t count) {
  return std::string(s.substr(0, CharOffset(s, count)));
}

std::string Right(std::string_view s, int64_t count) {
  // For "hello" and a count of 2 this skips 5 - 2 = 3 characters and leaves "lo".
  int64_t skip = Len(s) - count;
  return std::string(s.substr(CharOffset(s, skip)));
}

// A start below 1 counts as 1, and a negative count takes the rest of the text.
std::string Mid(std::string_view s, int64_t start, int64_t count) {
  size_t begin = CharOffset(s, std::max<int64_t>(start, 1) - 1);
  if (count < 0) return std::string(s.substr(begin));
  // CharOffset counts from begin but answers with an offset into the whole text, so begin is
  // subtracted. In "héllo", two characters from start 2 run from byte 1 to byte 4, a length of 3
  // bytes.
  return std::string(s.substr(begin, CharOffset(s, count, begin) - begin));
}

int64_t InStr(std::string_view s, std::string_view find, bool caseSensitive) {
  return InStr(1, s, find, caseSensitive);
}

bool Contains(std::string_view s, std::string_view find, bool caseSensitive) {
  // Agrees with InStr, where an empty find is found at 1 in any text that has a character and
  // nowhere in an empty one.
  if (find.empty()) return !s.empty();
  return bool(Find(s, find, 0, caseSensitive));
}

int64_t InStr(int64_t start, std::string_view s, std::string_view find, bool caseSensitive) {
  if (start < 1) start = 1;
  if (find.empty()) return start <= Len(s) ? start : 0;
  detail::Found f = Find(s, find, CharOffset(s, start - 1), caseSensitive);
  if (!f) return 0;
  // The match position is in bytes, so the characters before it are counted: in "éa" the "a"
  // stands at byte 2 with one character before it, giving 2.
  return Len(s.substr(0, f.pos)) + 1;
}

int64_t Asc(std::string_view s) {
  if (s.empty()) return 0;
  size_t next = NextChar(s, 0);
  gunichar c = g_utf8_get_char_validated(s.data(), static_cast<gssize>(next));
  // A first byte that begins no valid character is returned as its plain byte value.
  return c < 0x110000 ? static_cast<int64_t>(c) : static_cast<unsigned char>(s[0]);
}

std::string Chr(int64_t codePoint) {
  // Surrogates are not characters of their own and have no valid UTF-8 form, so they give an empty
  // string like numbers outside Unicode.
  if (codePoint < 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return {};
  char buf[6];
  return std::string(buf, static_cast<size_t>(g_unichar_to_utf8(static_cast<gunichar>(codePoint), buf)));
}

std::string LeftB(std::string_view s, int64_t count) { return std::string(s.substr(0, clampCount(count))); }

std::string RightB(std::string_view s, int64_t count) {
  // Capping at the size keeps the subtraction below from wrapping around.
  size_t n = std::min(clampCount(count), s.size());
  return std::string(s.substr(s.size() - n));
}

std::string MidB(std::string_view s, int64_t start, int64_t count) {
  // substr raises when its start lies past the end; the cap makes a far start yield an empty
  // string instead.
  size_t begin = std::min(clampCount(start - 1), s.size());
  return std::string(count < 0 ? s.substr(begin) : s.substr(begin, clampCount(count)));
}

int64_t InStrB(int64_t start, std::string_view s, std::string_view find) {
  size_t from = clampCount(start - 1);
  // A start just past the last byte is still allowed, so an empty find in "ab" from 3 answers 3,
  // where InStr answers 0.
  if (from > s.size()) return 0;
  size_t pos = s.find(find, from);
  return pos == std::string_view::npos ? 0 : static_cast<int64_t>(pos) + 1;
}

namespace {
std::string replace(std::string_view s, std::string_view find, std::string_view with, bool caseSensitive, bool all) {
  if (find.empty()) return std::string(s);
  std::string out;
  // One occurrence adds at most the replacement: the text is copied once, not regrown.
  if (!all) out.reserve(s.size() + with.size());
  detail::Searcher search(s, find, caseSensitive);
  size_t at = 0;
  while (detail::Found f = search.Next(at)) {
    out.append(s.substr(at, f.pos - at)).append(with);
    // Moves on in the source and not in the output, so inserted text is never searched again:
    // replacing "a" with "aa" in "aba" ends as "aabaa". The length comes from the match, as a
    // caseless match need not have the byte length of find.
    at = f.pos + f.length;
    if (!all) break;
  }
  return out.append(s.substr(at));
}
}  // namespace

std::string Replace(std::string_view s, std::string_view find, std::string_view with, bool caseSensitive) {
  return replace(s, find, with, caseSensitive, false);
}

std::string ReplaceAll(std::string_view s, std::string_view find, std::string_view with, bool caseSensitive) {
  return replace(s, find, with, caseSensitive, true);
}

std::string ReplaceAllB(std::string_view s, std::string_view find, std::string_view with) {
  return replace(s, find, with, true, true);
}

std::optional<std::string> ReplaceAllWithin(std::string_view s, std::string_view find, std::string_view with,
                                            size_t maxBytes, bool caseSensitive) {
  std::string out;
  out.reserve(std::min(s.size(), maxBytes));
  // One pass, bounded as it goes: the result only grows, so the first piece past the bound
  // refuses it, and a refusal costs no more copying than the bound.
  const auto append = [&](std::string_view part) {
    // The output never exceeds maxBytes, so this subtraction cannot wrap. With a bound of 10 and 7
    // bytes written, a part of 4 is refused because only 3 fit.
    if (part.size() > maxBytes - out.size()) return false;
    out.append(part);
    return true;
  };
  detail::Searcher search(s, find, caseSensitive);
  size_t at = 0;
  // An empty find counts as no match; the text then comes back unchanged, provided it fits the
  // bound.
  while (detail::Found f = find.empty() ? detail::Found{} : search.Next(at)) {
    if (!append(s.substr(at, f.pos - at)) || !append(with)) return std::nullopt;
    at = f.pos + f.length;
  }
  if (!append(s.substr(at))) return std::nullopt;
  return out;
}

std::vector<std::string> Split(std::string_view s, std::string_view separator, bool caseSensitive) {
  std::vector<std::string> pieces;
  if (s.empty()) return pieces;
  if (separator.empty()) {
    for (size_t i = 0; i < s.size();) {
      size_t next = NextChar(s, i);
      pieces.emplace_back(s.substr(i, next - i));
      i = next;
    }
    return pieces;
  }
  detail::Searcher search(s, separator, caseSensitive);
  size_t at = 0;
  while (detail::Found f = search.Next(at)) {
    pieces.emplace_back(s.substr(at, f.pos - at));
    at = f.pos + f.length;
  }
  // The text after the last separator is always a piece, even when empty: "a,b," gives "a", "b"
  // and "", the same three that CountFields counts.
  pieces.emplace_back(s.substr(at));
  return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i) out.append(separator);
    out.append(pieces[i]);
  }
  return out;
}

int64_t CountFields(std::string_view s, std::string_view separator, bool caseSensitive, int64_t atMost) {
  if (s.empty()) return 0;
  // Without a separator the whole text is one field, as in NthField, whereas Split then cuts it
  // into characters.
  if (separator.empty()) return 1;
  // Counted without making the pieces: a long text with many separators costs no memory.
  int64_t count = 1;
  detail::Searcher search(s, separator, caseSensitive);
  size_t at = 0;
  // Stops searching once the limit is reached, so a limit of 2 finds at most one separator.
  // Non-empty text counts as at least 1 even under a smaller limit.
  while (count < atMost) {
    const detail::Found f = search.Next(at);
    if (!f) break;
    ++count;
    at = f.pos + f.length;
  }
  return count;
}

std::string NthField(std::string_view s, std::string_view separator, int64_t n, bool caseSensitive) {
  if (n < 1 || s.empty()) return {};
  if (separator.empty()) return n == 1 ? std::string(s) : std::string();
  detail::Searcher search(s, separator, caseSensitive);
  size_t at = 0;
  for (int64_t field = 1;; ++field) {
    detail::Found f = search.Next(at);
    // In "a,b,c" with n = 2, the first match moves at to 2 and the second, at byte 3, ends the
    // field "b". The last field has no match after it and runs to the end.
    if (field == n) return std::string(s.substr(at, f ? f.pos - at : std::string_view::npos));
    if (!f) return {};
    at = f.pos + f.length;
  }
}

std::string LTrim(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    size_t next = NextChar(s, i);
    if (!isSpaceAt(s, i, next)) break;
    i = next;
  }
  return std::string(s.substr(i));
}

// Walks forward because character boundaries are found from the start. White space inside the text
// is kept once a later character moves end past it; a text of white space alone leaves end at 0.
std::string RTrim(std::string_view s) {
  size_t end = 0;  // just past the last character that is no white space
  for (size_t i = 0; i < s.size();) {
    size_t next = NextChar(s, i);
    if (!isSpaceAt(s, i, next)) end = next;
    i = next;
  }
  return std::string(s.substr(0, end));
}

std::string Trim(std::string_view s) { return RTrim(LTrim(s)); }

// Puts a zero width space into runs longer than the limit so that they can wrap. With a limit of
// 3, "abcdefg" is broken after "abc" and after "def", and added receives 3 and 7: positions
// counted from 0 in characters of the result, earlier insertions included.
std::string WithBreaksInLongWords(std::string_view s, int64_t longest, std::vector<int64_t>* added) {
  constexpr gunichar kZeroWidthSpace = 0x200B;
  std::string out;
  out.reserve(s.size() + s.size() / 16);
  int64_t run = 0, chars = 0;
  bool afterJoiner = false, pairOpen = false;  // pairOpen: the first of a flag's two letters came
  for (size_t i = 0; i < s.size();) {
    const size_t next = NextChar(s, i);
    const gunichar c = g_utf8_get_char_validated(s.data() + i, static_cast<gssize>(next - i));
    const bool valid = c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2);
    const GUnicodeBreakType type = valid ? g_unichar_break_type(c) : G_UNICODE_BREAK_UNKNOWN;
    // What holds on to the character before it is never cut from it.
    const bool flagLetter = type == G_UNICODE_BREAK_REGIONAL_INDICATOR;
    const bool clings = type == G_UNICODE_BREAK_COMBINING_MARK || type == G_UNICODE_BREAK_ZERO_WIDTH_JOINER ||
                        type == G_UNICODE_BREAK_EMOJI_MODIFIER || (flagLetter && pairOpen) || afterJoiner;
    // Toggles on each flag letter and resets on anything else. Of four in a row the second and
    // fourth cling, so a break can fall only between the two flags.
    pairOpen = flagLetter && !pairOpen;
    // A zero width space already present offers a break, so it restarts the count as white space
    // does.
    if (valid && (c == kZeroWidthSpace || g_unichar_isspace(c))) {
      run = 0;
    } else {
      // The run can grow past the limit while characters cling, so the test is not for equality;
      // the break waits for the next character that is free.
      if (run >= longest && !clings) {
        out += "\xE2\x80\x8B";
        if (added) added->push_back(chars);
        ++chars;
        run = 0;
      }
      ++run;
    }
    // A joiner also binds the character after it, so the next round must not break there.
    afterJoiner = type == G_UNICODE_BREAK_ZERO_WIDTH_JOINER;
    out.append(s.data() + i, next - i);
    ++chars;
    i = next;
  }
  return out;
}

}  // namespace fw::String
