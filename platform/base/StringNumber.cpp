// Text-to-number reading and number formatting of the text helpers. Both are independent
// of the process locale: the decimal point is always ".", thousands are grouped with ",".
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/base/String.h"

namespace fw::String {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at the start of `s` ([sign] digits [. digits] [exponent]),
// 0 when there is none.
size_t decimalLength(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && isDigit(s[j])) {
      while (j < s.size() && isDigit(s[j])) ++j;
      i = j;
    }
  }
  return i;
}

// "&h1F", "&o17", "&b101": the radix and where the digits start, or 0.
int radixPrefix(std::string_view s) {
  if (s.size() < 2 || s[0] != '&') return 0;
  switch (s[1]) {
    case 'h': case 'H': return 16;
    case 'o': case 'O': return 8;
    case 'b': case 'B': return 2;
    default: return 0;
  }
}

double parseDecimal(std::string_view s) {
  bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond a double: an exponent too large is infinite, one too small is 0.
    const size_t e = s.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
    v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -v : v;
}

std::string_view skipBlanks(std::string_view s) {
  while (!s.empty() && (s[0] == ' ' || s[0] == '\t')) s.remove_prefix(1);
  return s;
}

}  // namespace

double Val(std::string_view s) {
  s = skipBlanks(s);
  if (int radix = radixPrefix(s)) {
    uint64_t v = 0;
    std::from_chars(s.data() + 2, s.data() + s.size(), v, radix);
    return static_cast<double>(v);
  }
  return parseDecimal(s.substr(0, decimalLength(s)));
}

int64_t ToInteger(std::string_view s) { return ToInteger(Val(s)); }

int64_t ToInteger(double v) {
  v = std::trunc(v);
  if (std::isnan(v)) return 0;
  if (v >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (v <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

bool IsNumeric(std::string_view text) {
  std::string t = Trim(text);
  std::string_view s = t;
  if (int radix = radixPrefix(s)) {
    uint64_t v = 0;
    auto r = std::from_chars(s.data() + 2, s.data() + s.size(), v, radix);
    return s.size() > 2 && r.ptr == s.data() + s.size();
  }
  return !s.empty() && decimalLength(s) == s.size();
}

std::string Str(int64_t v) { return std::to_string(v); }
std::string Str(int v) { return std::to_string(v); }
std::string Str(bool v) { return v ? "True" : "False"; }

std::string Str(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  if (v == 0) return "0";  // also for -0
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

namespace {

struct Section {
  std::string prefix, suffix;
  int minInt = 0;     // "0" before the point
  int minFrac = 0;    // "0" after the point
  int maxFrac = 0;    // "0" and "#" after the point
  bool group = false;
  bool percent = false;
  bool hasDigits = false;
  char sign = 0;  // "-" or "+" before the digits: where the sign goes, and whether "+" shows
};

// signSlot: a "-" or "+" before the digits is the number's sign, not text (first section).
Section parseSection(std::string_view p, bool signSlot = false) {
  Section sec;
  bool inFraction = false, afterDigits = false;
  for (size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    if (c == '\\' && i + 1 < p.size()) {
      (sec.hasDigits ? sec.suffix : sec.prefix) += p[++i];
      if (sec.hasDigits) afterDigits = true;
    } else if (c == '0' || c == '#') {
      if (afterDigits) { sec.suffix += c; continue; }
      sec.hasDigits = true;
      if (inFraction) {
        ++sec.maxFrac;
        if (c == '0') sec.minFrac = sec.maxFrac;
      } else if (c == '0') {
        ++sec.minInt;
      }
    } else if (c == '.' && !afterDigits && !inFraction && (sec.hasDigits || (i + 1 < p.size() && (p[i + 1] == '0' || p[i + 1] == '#')))) {
      inFraction = true;
      sec.hasDigits = true;
    } else if (c == ',' && sec.hasDigits && !afterDigits && !inFraction) {
      sec.group = true;
    } else if (signSlot && (c == '-' || c == '+') && !sec.hasDigits && !sec.sign) {
      sec.sign = c;
    } else {
      if (c == '%') sec.percent = true;
      if (sec.hasDigits) afterDigits = true;
      (sec.hasDigits ? sec.suffix : sec.prefix) += c;
    }
  }
  return sec;
}

std::string groupThousands(const std::string& digits) {
  std::string out;
  size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string formatSection(double v, const Section& sec) {
  if (sec.percent) v *= 100;
  if (!sec.hasDigits) return sec.prefix + sec.suffix;
  // Halves round away from zero, as people round, not to the even neighbour.
  double scaled = std::round(std::fabs(v) * std::pow(10.0, sec.maxFrac));
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", scaled);
  std::string digits = buf;
  if (digits.size() < static_cast<size_t>(sec.maxFrac) + 1) digits.insert(0, sec.maxFrac + 1 - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - sec.maxFrac);
  std::string fraction = digits.substr(digits.size() - sec.maxFrac);
  while (static_cast<int>(fraction.size()) > sec.minFrac && fraction.back() == '0') fraction.pop_back();
  if (sec.minInt == 0 && whole == "0" && !fraction.empty()) whole.clear();
  while (static_cast<int>(whole.size()) < sec.minInt) whole.insert(whole.begin(), '0');
  if (sec.group) whole = groupThousands(whole);
  std::string number = fraction.empty() ? whole : whole + "." + fraction;
  return sec.prefix + number + sec.suffix;
}

}  // namespace

std::string Format(double v, std::string_view pattern) {
  if (std::isnan(v) || std::isinf(v)) return Str(v);
  std::vector<std::string_view> sections;
  size_t start = 0;
  for (size_t i = 0; i <= pattern.size(); ++i) {
    if (i < pattern.size() && pattern[i] == '\\') { ++i; continue; }
    if (i == pattern.size() || pattern[i] == ';') {
      sections.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  Section pos = parseSection(sections[0], true);
  // Rounding decides the sign: -0.001 through "0.00" is zero, not negative.
  Section probe = pos;
  probe.prefix.clear(), probe.suffix.clear(), probe.group = false;
  bool zero = formatSection(v, probe).find_first_not_of("0.") == std::string::npos;
  if (zero && sections.size() > 2) return formatSection(0, parseSection(sections[2]));
  const bool negative = v < 0 && !zero;
  if (negative && sections.size() > 1) return formatSection(v, parseSection(sections[1]));
  if (pos.sign) {
    // The sign stands where the pattern puts it: a minus for negative numbers only, and a
    // plus for the others when the pattern asks for it.
    pos.prefix += negative ? "-" : pos.sign == '+' ? "+" : "";
    return formatSection(v, pos);
  }
  if (negative) return "-" + formatSection(v, pos);
  return formatSection(v, pos);
}

}  // namespace fw::String
