#pragma once
// Text helpers with the framework's rules: texts are UTF-8; positions and lengths count
// characters and start at 1; comparisons and searches ignore letter case unless the
// caller passes caseSensitive = true. The ...B variants count bytes and match exactly.
#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw::String {

// --- comparison -------------------------------------------------------------------
// <0, 0, >0. Without case sensitivity both sides are case-folded first.
int Compare(std::string_view a, std::string_view b, bool caseSensitive = false);
bool Equals(std::string_view a, std::string_view b, bool caseSensitive = false);
std::string CaseFold(std::string_view s);  // the key under which case-blind texts meet
// A host name as name resolvers and browsers read it: compatibility forms (full-width
// digits and letters, dot-likes) folded to ASCII, other letters in punycode, lower case.
// Empty when the text is no valid host name (invalid UTF-8, say).
std::string HostToASCII(std::string_view host);
// Equals without case sensitivity for texts the caller knows to be plain ASCII, where
// folding is only the 26 letters: no walk to find that out, no folded copies.
inline bool EqualsAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    // Letters of either case differ by 0x20 alone, and only letters fold.
    if ((x ^ y) != 0x20 || static_cast<unsigned char>((x | 0x20) - 'a') > 'z' - 'a') return false;
  }
  return true;
}

// For std::map / std::unordered_map keyed by text without regard to case.
struct CaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return Compare(a, b) < 0; }
};
struct CaseHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const;
};
struct CaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return Equals(a, b); }
};

// --- case mapping (no locale) ---------------------------------------------------------
std::string Lowercase(std::string_view s);
std::string Uppercase(std::string_view s);
std::string Titlecase(std::string_view s);  // first letter of every word upper, rest lower

// --- characters -------------------------------------------------------------------
int64_t Len(std::string_view s);  // characters
std::string Left(std::string_view s, int64_t count);
std::string Right(std::string_view s, int64_t count);
// From the 1-based character `start`, `count` characters (all the rest when count < 0).
std::string Mid(std::string_view s, int64_t start, int64_t count = -1);
// 1-based character position of `find` at or after `start`, 0 when absent. An empty
// `find` is found at `start` (when start lies within the text).
int64_t InStr(std::string_view s, std::string_view find, bool caseSensitive = false);
// Whether InStr would find it, without counting the characters before it.
bool Contains(std::string_view s, std::string_view find, bool caseSensitive = false);
int64_t InStr(int64_t start, std::string_view s, std::string_view find, bool caseSensitive = false);
// Code point of the first character (0 for an empty text); the UTF-8 text of one code point
// (empty for a value that is no Unicode scalar value).
int64_t Asc(std::string_view s);
std::string Chr(int64_t codePoint);

// Bytes, exact match.
std::string LeftB(std::string_view s, int64_t count);
std::string RightB(std::string_view s, int64_t count);
std::string MidB(std::string_view s, int64_t start, int64_t count = -1);
int64_t InStrB(int64_t start, std::string_view s, std::string_view find);

// --- replace, split, join -----------------------------------------------------------
// An empty `find` leaves the text unchanged.
std::string Replace(std::string_view s, std::string_view find, std::string_view with, bool caseSensitive = false);
std::string ReplaceAll(std::string_view s, std::string_view find, std::string_view with, bool caseSensitive = false);
std::string ReplaceAllB(std::string_view s, std::string_view find, std::string_view with);
// ReplaceAll whose result is bounded while it is built: none when it would pass `maxBytes`.
std::optional<std::string> ReplaceAllWithin(std::string_view s, std::string_view find, std::string_view with,
                                            size_t maxBytes, bool caseSensitive = false);
// The pieces between occurrences of `separator`, empty pieces kept (so "a,,b" gives three);
// an empty text gives no pieces; an empty separator gives one piece per character.
std::vector<std::string> Split(std::string_view s, std::string_view separator, bool caseSensitive = false);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);
// 1-based fields between separators: CountFields("a,b", ",") is 2, of "" it is 0;
// NthField past the last field is empty. CountFields stops once it has counted `atMost`
// fields (at least one), for a caller that only needs to know whether there are that many.
int64_t CountFields(std::string_view s, std::string_view separator, bool caseSensitive = false,
                    int64_t atMost = INT64_MAX);
std::string NthField(std::string_view s, std::string_view separator, int64_t n, bool caseSensitive = false);

// White space at the ends: blanks, tabs, line ends and other Unicode white space.
std::string Trim(std::string_view s);
// The text with a zero-width space where a run of more than `longest` characters holds no
// place to break a line (a blank or such a space), so that wrapping a long word costs no
// more than wrapping words; never inside a character's marks or a joined sequence. With
// `added`, the character offset in the result of each space put in, in order.
std::string WithBreaksInLongWords(std::string_view s, int64_t longest, std::vector<int64_t>* added = nullptr);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

// --- numbers ----------------------------------------------------------------------
// The number that the text begins with (after blanks and tabs): sign, digits, a decimal point
// and an exponent, or "&h", "&o", "&b" for hexadecimal, octal and binary; 0 when none.
double Val(std::string_view s);
// Val cut toward zero, held within the 64-bit range.
int64_t ToInteger(std::string_view s);
int64_t ToInteger(double v);  // cut toward zero, held within the 64-bit range; NaN gives 0
// True when the whole text (white space at the ends aside) is one decimal number.
bool IsNumeric(std::string_view s);
// Decimal text of an integer; shortest text that reads back as the same double
// (a whole number has no decimal point).
std::string Str(int64_t v);
std::string Str(int v);
std::string Str(double v);
std::string Str(bool v);  // "True" / "False"
// A number through a pattern: "0" a digit always written, "#" a digit written when
// significant, "," groups thousands, "." the decimal point, "%" multiplies by 100, other
// characters (or any after "\") are written as they are; "pos;neg;zero" sections.
std::string Format(double v, std::string_view pattern);

}  // namespace fw::String
