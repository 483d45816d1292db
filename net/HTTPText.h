#pragma once
// Small text helpers of the HTTP code: ASCII white space and letter case, as HTTP means them.
#include <cctype>
#include <memory>
#include <string>

#include "platform/data/RegEx.h"

namespace HTTPText {

inline std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

inline std::string Lower(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A pattern (letter case ignored) for a function-level static: compiled on first use.
inline std::unique_ptr<fw::RegEx> Pattern(const char* text) {
  auto re = std::make_unique<fw::RegEx>();
  re->SearchPattern = text;
  return re;
}
// Whether group i took part in the match, and its text ("" when it did not).
inline bool Took(const fw::RegExMatch& m, int64_t i) { return i < m.SubExpressionCount() && m.SubExpressionStartB(i) >= 0; }
inline std::string Group(const fw::RegExMatch& m, int64_t i) { return Took(m, i) ? m.SubExpressionString(i) : std::string(); }

}  // namespace HTTPText
