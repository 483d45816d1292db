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
