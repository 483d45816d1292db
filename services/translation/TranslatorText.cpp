#include "services/translation/TranslatorText.h"

#include "platform/base/String.h"

namespace TranslatorModule {

namespace {

// The code point at i and its byte length; a byte that starts no character stands alone.
char32_t DecodeAt(std::string_view s, size_t i, size_t& len) {
  const auto b = static_cast<unsigned char>(s[i]);
  auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
  if (b < 0x80) { len = 1; return b; }
  if (b >= 0xC2 && b <= 0xDF && cont(1)) {
    len = 2;
    return char32_t(b & 0x1F) << 6 | (s[i + 1] & 0x3F);
  }
  if (b >= 0xE0 && b <= 0xEF && cont(1) && cont(2)) {
    len = 3;
    return char32_t(b & 0x0F) << 12 | char32_t(s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F);
  }
  if (b >= 0xF0 && b <= 0xF4 && cont(1) && cont(2) && cont(3)) {
    len = 4;
    return char32_t(b & 0x07) << 18 | char32_t(s[i + 1] & 0x3F) << 12 | char32_t(s[i + 2] & 0x3F) << 6 |
           (s[i + 3] & 0x3F);
  }
  len = 1;
  return b;
}

bool SameIgnoringCase(std::string_view a, char32_t ca, std::string_view b, char32_t cb) {
  if (ca == cb) return true;
  if (ca < 0x80 && cb < 0x80) {
    auto low = [](char32_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
    return low(ca) == low(cb);
  }
  return fw::String::Equals(a, b);
}

}  // namespace

std::string StripEmoji(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const size_t n = text.size();
  for (size_t p = 0; p < n;) {
    const auto b = static_cast<unsigned char>(text[p]);
    if (b >= 0xF0 && b <= 0xF4) {
      p += 4;
    } else if (b >= 0xE0 && b <= 0xEF && p + 2 < n) {
      const auto b2 = static_cast<unsigned char>(text[p + 1]);
      const auto b3 = static_cast<unsigned char>(text[p + 2]);
      const bool joiner = b == 0xE2 && b2 == 0x80 && b3 == 0x8D;
      const bool selector = b == 0xEF && b2 == 0xB8 && b3 >= 0x80 && b3 <= 0x8F;
      if (!joiner && !selector) out.append(text.substr(p, 3));
      p += 3;
    } else if (b >= 0xC0 && b <= 0xDF) {
      out.append(text.substr(p, std::min<size_t>(2, n - p)));
      p += 2;
    } else {
      out.push_back(char(b));
      p += 1;
    }
  }
  // Runs of spaces become one space; tabs and line breaks stay.
  std::string squeezed;
  squeezed.reserve(out.size());
  for (char c : out) {
    if (c == ' ' && !squeezed.empty() && squeezed.back() == ' ') continue;
    squeezed.push_back(c);
  }
  return fw::String::Trim(squeezed);
}

std::string CollapseElongations(std::string_view text) {
  if (fw::String::Len(text) < 3) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    size_t len = 0;
    const char32_t c = DecodeAt(text, i, len);
    const std::string_view first = text.substr(i, len);
    size_t runEnd = i + len;
    int64_t count = 1;
    while (runEnd < text.size()) {
      size_t nlen = 0;
      const char32_t next = DecodeAt(text, runEnd, nlen);
      if (!SameIgnoringCase(first, c, text.substr(runEnd, nlen), next)) break;
      runEnd += nlen;
      ++count;
    }
    if (count >= 3) out.append(first);
    else out.append(text.substr(i, runEnd - i));
    i = runEnd;
  }
  return out;
}

bool IsNaturalChar(int64_t c) {
  if (c >= 0x20 && c <= 0x7E) return true;
  if (c == 0xA1 || c == 0xBF) return true;
  if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;
  if (c >= 0x100 && c <= 0x24F) return true;
  if (c >= 0x370 && c <= 0x4FF) return true;
  if (c >= 0x600 && c <= 0x6FF) return true;
  return c >= 0x3040 && c <= 0x9FFF;
}

bool IsWeirdToken(std::string_view token) {
  if (token.empty()) return false;
  int64_t chars = 0, unnatural = 0;
  for (size_t i = 0; i < token.size();) {
    size_t len = 0;
    const char32_t c = DecodeAt(token, i, len);
    ++chars;
    if (!IsNaturalChar(c)) ++unnatural;
    i += len;
  }
  if (chars <= 2) return unnatural == chars;
  return double(unnatural) * 100.0 / double(chars) >= 30.0;
}

void BuildWeirdnessSegments(std::string_view text, std::vector<std::string>& segments, std::vector<bool>& weird) {
  segments.clear();
  weird.clear();
  std::string run;
  auto flush = [&] {
    if (run.empty()) return;
    segments.push_back(std::move(run));
    weird.push_back(false);
    run.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\n' && text[j] != '\r') ++j;
    const std::string_view token = text.substr(i, j - i);
    if (!token.empty()) {
      if (IsWeirdToken(token)) {
        flush();
        segments.emplace_back(token);
        weird.push_back(true);
      } else {
        if (!run.empty()) run.push_back(' ');
        run.append(token);
      }
    }
    i = j + 1;
  }
  flush();
}

std::vector<std::string> SplitSentences(const std::string& text) {
  std::string marked;
  marked.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    marked.push_back(text[i]);
    if ((text[i] == '?' || text[i] == '!') && i + 1 < text.size() && text[i + 1] == ' ') {
      marked.push_back('\x01');
      ++i;  // the space after the mark goes
    }
  }
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= marked.size(); ++i) {
    if (i < marked.size() && marked[i] != '\x01') continue;
    std::string part = fw::String::Trim(std::string_view(marked).substr(start, i - start));
    if (!part.empty()) parts.push_back(std::move(part));
    start = i + 1;
  }
  if (parts.empty()) parts.push_back(text);
  return parts;
}

std::string NormalizeLangCode(std::string_view code) {
  std::string lower = fw::String::Lowercase(code);
  if (lower.empty()) return "auto";
  if (lower == "zh") return "zh-Hans";
  return lower;
}

}  // namespace TranslatorModule
