/*
 * Follows one web view call from enter to leave, checking the in-progress flag, the stall mark,
 * the ring lines and the ring file on disk at both ends.
 */
#include <gtest/gtest.h>

#include <regex>

#include "tests/core/DiagnosticsTestSupport.h"

namespace {

using kc_test::DiagnosticsTest;

TEST_F(DiagnosticsTest, WebViewCallsAreBracketedAndWrittenAtOnce) {
  EXPECT_FALSE(Globals::WV2CallInProgress());
  EXPECT_NO_THROW(Globals::WV2CallLeave());  // nothing open: nothing happens
  EXPECT_EQ(Globals::mCrashRingCount, 0);

  Globals::WV2CallEnter("ExecuteScript");
  EXPECT_TRUE(Globals::WV2CallInProgress());
  EXPECT_EQ(Globals::mStallMark, "WV2 ExecuteScript in");
  // Written at the call's start, before the loop ran at all.
  EXPECT_NE(kc_test::ReadWhole(Logs() / "crashring.log").find("[WEB] [WV2] > ExecuteScript"), std::string::npos);

  // A line logged while the call is open gets the call's name in braces at its end.
  Globals::AppendCrashLog("LOG", "inside");
  EXPECT_NE(LastLine().find("[LOG] inside {WV2 ExecuteScript}"), std::string::npos) << LastLine();

  Globals::WV2CallLeave();
  EXPECT_FALSE(Globals::WV2CallInProgress());
  // The pattern ends at "ms", so the closing line itself must not carry the braces: the call no
  // longer counts as open when it is logged.
  EXPECT_TRUE(std::regex_search(LastLine(), std::regex(R"(\[WEB\] \[WV2\] < ExecuteScript \d+ ms$)"))) << LastLine();
  EXPECT_TRUE(std::regex_match(Globals::mStallMark, std::regex(R"(WV2 ExecuteScript out, took \d+ ms)")));
  EXPECT_NE(kc_test::ReadWhole(Logs() / "crashring.log").find("< ExecuteScript"), std::string::npos);
}

}  // namespace
