// The text search finds what a plain walk over every start finds: bytes compared as they
// are when case counts, ASCII letters in either case when it does not, and beyond ASCII the
// characters folded, a match beginning and ending on a character of the text.
#include "platform/base/StringSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/base/String.h"

namespace {

namespace D = fw::String::detail;

bool plainAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// Every start tried in turn, each compared from scratch.
D::Found Walk(std::string_view s, std::string_view find, size_t from, bool caseSensitive) {
  if (from > s.size()) return {};
  if (find.empty()) return {from, 0};
  if (caseSensitive || plainAscii(find)) {
    for (size_t i = from; i + find.size() <= s.size(); ++i) {
      size_t k = 0;
      while (k < find.size() && (caseSensitive ? s[i + k] == find[k] : lower(s[i + k]) == lower(find[k]))) ++k;
      if (k == find.size()) return {i, find.size()};
    }
    return {};
  }
  const std::string want = fw::String::CaseFold(find);
  for (size_t i = from; i < s.size(); i = D::NextChar(s, i)) {
    std::string got;
    size_t j = i;
    while (j < s.size() && got.size() < want.size()) {
      const size_t next = D::NextChar(s, j);
      got += fw::String::CaseFold(s.substr(j, next - j));
      j = next;
    }
    if (got == want) return {i, j - i};
  }
  return {};
}

void ExpectAsTheWalk(const std::string& s, const std::string& find, size_t from, bool caseSensitive) {
  const D::Found want = Walk(s, find, from, caseSensitive), got = D::Find(s, find, from, caseSensitive);
  EXPECT_EQ(got.pos, want.pos) << '"' << s << "\" / \"" << find << "\" from " << from << (caseSensitive ? " exact" : "");
  EXPECT_EQ(got.length, want.length) << '"' << s << "\" / \"" << find << "\" from " << from;
}

std::string Times(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

TEST(StringSearch, FindsWhatAWalkOverEveryStartFinds) {
  const std::string pad(40, '#');  // past the short texts' plain walk
  const struct {
    const char* kind;
    std::string text, part;
  } cases[] = {
      {"letters in either case", "xxHeLLo world", "hello"},
      {"letters, case counted", "xxHeLLo hello", "hello"},
      {"no letters", "12.5-3,14", ".5-3"},
      {"bytes 0x20 apart that are no letters", "a@b`c[d{", "{"},
      {"beyond ASCII", "Straße ÖL und öl", "öL"},
      {"beyond ASCII, three bytes", "x\u212Ay k", "\u212A"},
      {"a fold of another length", "ɐȺⱥ", "Ⱥ"},
      {"inside a character", "a\xC3\xA4" "b", "\xA4"},
      {"a byte that is no character", "a\xC3" "b\xC3\xA4", "\xC3"},
      {"the empty part", "abc", ""},
      {"a part longer than the text", "abc", "abcd"},
      {"overlapping near-matches", "aabaabaabaabaaabaab", "aabaaab"},
      {"a periodic part", "abababababacababab", "ababac"},
      {"a periodic part beyond ASCII", "éaéaéaéaébéa", "ÉAÉB"},
      {"a part at the very end", "xxxxxxxxxxxxxxxxxxxxxxxxy", "xy"},
      {"a part nowhere", "xxxxxxxxxxxxxxxxxxxxxxxxx", "xy"},
  };
  for (const auto& c : cases)
    for (bool caseSensitive : {false, true})
      for (const std::string& text : {c.text, pad + c.text, c.text + pad})
        for (size_t from : {size_t(0), size_t(1), text.size() / 2, text.size(), text.size() + 1}) {
          SCOPED_TRACE(c.kind);
          ExpectAsTheWalk(text, c.part, from, caseSensitive);
        }
}

// Texts and parts of a few letters of an alphabet of near-matches, cases, characters of
// several byte lengths and bytes that are no character: every pair, from every start.
TEST(StringSearch, FindsWhatTheWalkFindsForEveryShortTextOfAnAlphabet) {
  const std::vector<std::string> alphabet = {"a", "A", "b", "é", "É", "\u212A", "k", "\xC3", "\xA9"};
  std::mt19937 random(152);
  auto word = [&](size_t maxLength) {
    std::string w;
    for (size_t n = random() % (maxLength + 1); n > 0; --n) w += alphabet[random() % alphabet.size()];
    return w;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string text = word(30), part = word(4);
    std::vector<size_t> starts = {0};
    for (size_t at = 0; at < text.size(); starts.push_back(at = D::NextChar(text, at))) {
    }
    ExpectAsTheWalk(text, part, starts[random() % starts.size()], i % 3 == 0);
    if (HasFailure()) break;
  }
}

// Long near-matches, the shapes that cost a walk the text times the part: still the walk's
// answer (the walk is slow here, so the texts stay small).
TEST(StringSearch, FindsTheWalksAnswerAmongLongNearMatches) {
  const struct {
    std::string text, part;
  } cases[] = {
      {std::string(4000, 'a'), std::string(300, 'a') + "b"},
      {std::string(4000, 'a') + "b", std::string(300, 'A') + "B"},
      {std::string(4000, '1') + "2", std::string(300, '1') + "2"},
      {Times("ab", 2000) + "c", Times("AB", 150) + "c"},
      {Times("é", 2000) + "X", Times("É", 150) + "x"},
      {Times("é", 2000), Times("é", 150) + "X"},
      {Times("ß", 2000), Times("ẞ", 3)},
  };
  for (const auto& c : cases)
    for (bool caseSensitive : {false, true}) ExpectAsTheWalk(c.text, c.part, 0, caseSensitive);
}
