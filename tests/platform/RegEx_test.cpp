#include "platform/data/RegEx.h"

#include <gtest/gtest.h>

using fw::RegEx;

TEST(RegEx, SearchWithGroupsAndOptions) {
  RegEx re;
  re.SearchPattern = "(\\w+)@(\\w+)(x)?";
  auto m = re.Search("mail: Ana@Example.org");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->SubExpressionCount(), 4);
  EXPECT_EQ(m->SubExpressionString(0), "Ana@Example");
  EXPECT_EQ(m->SubExpressionString(2), "Example");
  EXPECT_EQ(m->SubExpressionString(3), "");
  EXPECT_EQ(m->SubExpressionStartB(3), -1);
  EXPECT_EQ(m->SubExpressionStartB(1), 6);
  EXPECT_THROW(m->SubExpressionString(4), fw::OutOfBoundsException);

  struct Case { const char* pattern; const char* subject; bool caseSensitive, dotAll, matches; };
  const Case cases[] = {
      {"^http(s)?://", "HTTPS://x", false, false, true}, {"^http(s)?://", "HTTPS://x", true, false, false},
      {"a.b", "a\nb", false, false, false},               {"a.b", "a\nb", false, true, true},
      {"ä+", "xÄÄy", false, false, true},                 {"^.{3}$", "ä€😀", true, false, true},
      {"\\bend\\b", "the end.", true, false, true},       {"x", "\xFF\xFEx", true, false, true},
  };
  for (const Case& c : cases) {
    RegEx r;
    r.SearchPattern = c.pattern;
    r.Options.CaseSensitive = c.caseSensitive;
    r.Options.DotMatchAll = c.dotAll;
    EXPECT_EQ(r.Search(c.subject).has_value(), c.matches) << c.pattern << " / " << c.subject;
  }
}

TEST(RegEx, ReplaceFirstAllAndTemplates) {
  RegEx re;
  re.SearchPattern = "(\\d+)-(\\d+)";
  re.ReplacementPattern = "$2..$1 \\$1 \\\\";
  EXPECT_EQ(re.Replace("a 1-2 b 3-4"), "a 2..1 $1 \\ b 3-4");
  re.Options.ReplaceAllMatches = true;
  EXPECT_EQ(re.Replace("a 1-2 b 3-4"), "a 2..1 $1 \\ b 4..3 $1 \\");
  // Empty matches advance by a whole character and never loop.
  RegEx empty;
  empty.SearchPattern = "x*";
  empty.ReplacementPattern = "-";
  empty.Options.ReplaceAllMatches = true;
  EXPECT_EQ(empty.Replace("aé"), "-a-é-");
  RegEx greedy;
  greedy.SearchPattern = "<.+>";
  greedy.ReplacementPattern = "[]";
  EXPECT_EQ(greedy.Replace("<a><b>"), "[]");
  greedy.Options.Greedy = false;
  EXPECT_EQ(greedy.Replace("<a><b>"), "[]<b>");
  auto m = greedy.Search("<q>");
  EXPECT_EQ(m->Replace("$9 and $0"), " and <q>");  // a group the pattern lacks is empty
}

TEST(RegEx, RejectedPatternRaisesItsOwnError) {
  for (const char* bad : {"(", "a{2,1}", "[z-a]", "\\"}) {
    RegEx re;
    re.SearchPattern = bad;
    try {
      re.Search("text");
      ADD_FAILURE() << bad;
    } catch (const fw::RegExException& e) {
      EXPECT_FALSE(e.Message().empty());
      EXPECT_NE(e.Message().find("offset"), std::string::npos);
    }
  }
  RegEx re;
  re.SearchPattern = "(";
  EXPECT_THROW(re.Replace("x"), fw::RegExException);
  re.SearchPattern = "ok";  // a new pattern compiles anew
  EXPECT_TRUE(re.Search("ok"));
}

TEST(RegEx, LimitsStopRunawayBacktracking) {
  RegEx re;
  re.SearchPattern = "(a+)+$";
  re.Options.MatchLimit = 100000;
  const std::string subject = std::string(28, 'a') + "b";
  EXPECT_THROW(re.Search(subject), fw::RegExLimitException);
  // The same pattern still matches where it needs few steps, and a limit above the need
  // changes nothing.
  EXPECT_TRUE(re.Search("aaa").has_value());
  RegEx deep;
  deep.SearchPattern = "(a|b)*c";
  deep.Options.DepthLimit = 50;
  deep.Options.MatchLimit = 10000000;
  EXPECT_TRUE(deep.Search("abc").has_value());
}

TEST(RegEx, WithoutMachineCodeTheSameSearchesAndBounds) {
  RegEx re;
  re.SearchPattern = "(a+)+$";
  re.Options.JIT = false;
  re.Options.MatchLimit = 100000;
  EXPECT_THROW(re.Search(std::string(28, 'a') + "b"), fw::RegExLimitException);
  std::optional<fw::RegExMatch> m = re.Search("xaa");
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->Replace("<$0|$1>"), "<aa|aa>");
  // A template naming a long group often stops at the bound instead of growing past it.
  EXPECT_EQ(m->Replace("$1$1", 4), "aaaa");
  EXPECT_THROW(m->Replace("$1$1$1", 5), fw::OutOfBoundsException);
}

// A counted search counts its work over every start position it tries: the scan of a repeat
// made possessive, the alternatives tried at each position, the bytes an item scans before
// it fails (a counted repeat, a back reference by number, name or relative number).
TEST(RegEx, CountedSearchesCountTheWorkOfEveryStartPosition) {
  std::string blocks;
  for (int i = 0; i < 20; ++i) blocks += std::string(999, 'a') + "b";
  const std::string reference = std::string(10000, 'a') + "b" + std::string(9999, 'a') + "c";
  const struct {
    const char* pattern;
    std::string subject;
    uint64_t least;
  } cases[] = {
      {"a*[bc]", std::string(2000, 'a'), 2000ull * 2001 / 2},
      {"(?:a|a){1,6}[bc]", std::string(200, 'a'), 200ull * 100 * RegEx::kItemWork},
      {"a{1000}", blocks, 20ull * 999 * 999 / 2},
      {"^(a++)b\\1", reference, 19000},
      {"^(?<g>a++)b\\k<g>", reference, 19000},
      {"^(a++)b\\g{-1}", reference, 19000},
  };
  for (const auto& c : cases) {
    RegEx re;
    re.SearchPattern = c.pattern;
    uint64_t work = 0;
    EXPECT_FALSE(re.Search(c.subject, 0, work).has_value()) << c.pattern;
    EXPECT_GE(work, c.least) << c.pattern;
    // Bounded below what it needs, the same search stops at the bound, having counted it.
    re.Options.WorkLimit = c.least / 2;
    work = 0;
    try {
      re.Search(c.subject, 0, work);
      ADD_FAILURE() << c.pattern;
    } catch (const fw::RegExLimitException& e) {
      EXPECT_TRUE(e.AtWorkLimit()) << c.pattern;
      EXPECT_FALSE(e.AtMatchLimit()) << c.pattern;
    }
    EXPECT_GT(work, c.least / 2) << c.pattern;
    EXPECT_LT(work, c.least) << c.pattern;
  }
  // A search that finds its match at once counts little; a bound shared with the count
  // before it stops the next search where the two pass it.
  RegEx re;
  re.SearchPattern = "b";
  uint64_t work = 0;
  EXPECT_TRUE(re.Search("ab", 0, work).has_value());
  EXPECT_LE(work, RegEx::kCompileWork + 4 * RegEx::kItemWork);
  re.Options.WorkLimit = work + 1;
  EXPECT_THROW(re.Search("ab", 0, work), fw::RegExLimitException);
}

// Compiling is counted by the pattern's length, once for each compile: a long pattern whose
// match fails before any item is tried (the subject lacks its last letter) costs that, a
// bound below it stops the search before it matches, and a pattern the engine rejects is
// charged as far and raises the engine's own text.
TEST(RegEx, ACountedSearchCountsTheCompileOfItsPattern) {
  std::string pattern;
  while (pattern.size() < 8192) pattern += "x*";
  pattern += "y";
  const uint64_t compile = RegEx::kCompileWork * pattern.size();
  RegEx re;
  re.SearchPattern = pattern;
  uint64_t work = 0;
  EXPECT_FALSE(re.Search("x", 0, work).has_value());
  EXPECT_GE(work, compile);
  EXPECT_LT(work, compile + 64 * RegEx::kItemWork) << "the match itself does little";
  const uint64_t first = work;
  re.Search("x", 0, work);
  EXPECT_LT(work - first, compile) << "compiled once";

  RegEx bounded;
  bounded.SearchPattern = pattern;
  bounded.Options.WorkLimit = compile / 2;
  work = 0;
  try {
    bounded.Search("x", 0, work);
    ADD_FAILURE() << "no stop at the bound";
  } catch (const fw::RegExLimitException& e) {
    EXPECT_TRUE(e.AtWorkLimit());
  }
  EXPECT_GE(work, compile);

  RegEx rejected, plain;
  rejected.SearchPattern = plain.SearchPattern = "(" + pattern;
  work = 0;
  std::string counted, uncounted;
  try {
    rejected.Search("x", 0, work);
  } catch (const fw::RegExException& e) {
    counted = e.Message();
  }
  try {
    plain.Search("x");
  } catch (const fw::RegExException& e) {
    uncounted = e.Message();
  }
  EXPECT_EQ(counted, uncounted);
  EXPECT_EQ(counted.rfind("missing closing parenthesis", 0), 0u) << counted;
  EXPECT_GE(work, compile);
}

// Counting changes no result: the same groups and replacements as the plain search.
TEST(RegEx, CountedSearchesFindWhatPlainOnesFind) {
  const struct {
    const char* pattern;
    const char* subject;
  } cases[] = {
      {"(\\w+)@(\\w+)(x)?", "mail: Ana@Example.org"}, {"a*+[bc]", "xaaac"},
      {"(?<=ab)c", "abcabc"},                         {"(a|ab)(c|bcd)(d*)", "abcd"},
      {"^(.*)=(.*)$", "key=value=x"},                 {"(a)(?:b\\1){2,}", "xababa"},
      {"x\\Ky", "axy"},                               {"\\bend\\b", "the end."},
      {"(?i)ÄÖ", "xäö"},                               {"a{3}", "aab"},
      {"(?<n>a)(?P=n){2}\\g{-1}\\k'n'", "aaaaaa"},      {"", "abc"},
  };
  auto groups = [](const std::optional<fw::RegExMatch>& m) {
    std::string out = m ? "" : "none";
    for (int64_t i = 0; m && i < m->SubExpressionCount(); ++i)
      out += std::to_string(m->SubExpressionStartB(i)) + ":" + m->SubExpressionString(i) + " ";
    return out;
  };
  for (const auto& c : cases) {
    RegEx plain, counted;
    plain.SearchPattern = counted.SearchPattern = c.pattern;
    uint64_t work = 0;
    EXPECT_EQ(groups(counted.Search(c.subject, 0, work)), groups(plain.Search(c.subject))) << c.pattern;
    EXPECT_EQ(groups(counted.Search(c.subject, 1, work)), groups(plain.Search(c.subject, 1))) << c.pattern;
  }
  RegEx re;
  re.SearchPattern = "x*";
  re.ReplacementPattern = "<$0>";
  re.Options.ReplaceAllMatches = true;
  uint64_t work = 0;
  EXPECT_EQ(re.Replace("axxé", work), re.Replace("axxé"));
  EXPECT_GT(work, 0u);
}

// A replace checks its subject once and then matches run by run between invalid bytes: what
// it finds is what a search at each point of the subject finds, invalid bytes kept as they
// are, a match never across them, and no line end at their edge.
TEST(RegEx, AReplaceOverInvalidBytesMatchesWithinTheRunsBetweenThem) {
  const struct {
    const char* pattern;
    std::string subject, replaced;
  } cases[] = {
      {"a", "\xFF" "ab", "\xFF<a>b"},
      {"ab", "a\xFF" "b", "a\xFF" "b"},
      {".", "a\xFF\xFE" "b", "<a>\xFF\xFE<b>"},
      {"[^a]", "\xE2\x82\xAC" "a\xFF\xE2\x82\xAC", "<\xE2\x82\xAC>a\xFF<\xE2\x82\xAC>"},
      {"\\w+", "ab\xC0\x80" "ab", "<ab>\xC0\x80<ab>"},
      {"\\w+", "a\x80\x80" "b\xE2\x82", "<a>\x80\x80<b>\xE2\x82"},
      {"[^\\w]", "a b\xFF" "c", "a< >b\xFF" "c"},
      {"$", "a\xFF" "b", "a\xFF" "b<>"},
      {"$", "ab\xFF", "ab\xFF<>"},
      {"\\b", "ab\xFF", "<>ab<>\xFF"},
      {"x*", "a\xFF" "b", "<>a<>\xFF<>b<>"},
      {"\\?", "a?b?\xFF?", "a<?>b<?>\xFF<?>"},
  };
  for (const auto& c : cases) {
    RegEx re;
    re.SearchPattern = c.pattern;
    re.ReplacementPattern = "<$0>";
    re.Options.ReplaceAllMatches = true;
    EXPECT_EQ(re.Replace(c.subject), c.replaced) << c.pattern << " in " << c.subject;
    uint64_t work = 0;
    EXPECT_EQ(re.Replace(c.subject, work), c.replaced) << "counted: " << c.pattern << " in " << c.subject;
  }
}

// A pattern past the bound is refused before it is compiled, by a search, a counted one (which
// is charged nothing for it) and a replace alike; one at the bound still compiles.
TEST(RegEx, APatternPastTheBoundIsRefusedBeforeItIsCompiled) {
  const std::string atBound = "(?#" + std::string(RegEx::kMaxPatternBytes - 5, 'x') + ")a";
  ASSERT_EQ(atBound.size(), RegEx::kMaxPatternBytes);
  RegEx fits;
  fits.SearchPattern = atBound;
  EXPECT_TRUE(fits.Search("a"));
  const std::string refused = "regular expression is too large at offset " + std::to_string(RegEx::kMaxPatternBytes);
  for (int way = 0; way < 3; ++way) {
    RegEx re;
    re.SearchPattern = atBound + "b";
    uint64_t work = 0;
    try {
      if (way == 0) re.Search("ab");
      if (way == 1) re.Search("ab", 0, work);
      if (way == 2) re.Replace("ab");
      ADD_FAILURE() << "way " << way;
    } catch (const fw::RegExException& e) {
      EXPECT_EQ(e.Message(), refused) << "way " << way;
    }
    EXPECT_EQ(work, 0u) << "way " << way;
  }
  EXPECT_THROW(RegEx::RefuseTooLong(atBound + "b"), fw::RegExException);
  EXPECT_NO_THROW(RegEx::RefuseTooLong(atBound));
}
