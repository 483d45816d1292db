/*
 * Exercises the one-line memory report, the census of live objects by class name, and the counting
 * of pictures. The report and the census read state shared by the whole process, so the tests set
 * known values first, forget their own class names afterwards, or compare with a count taken
 * beforehand. Taking a snapshot also changes that state, because it clears the stall figures it
 * has just reported.
 */
#include <gtest/gtest.h>

#include <regex>

#include "platform/base/Census.h"
#include "platform/draw/Picture.h"
#include "tests/core/DiagnosticsTestSupport.h"

namespace {

using kc_test::DiagnosticsTest;

TEST_F(DiagnosticsTest, MemorySnapshotReportsAndResetsTheStalls) {
  Globals::LiveSocketCounts = [] { return Globals::SocketCounts {2, 3, 1}; };
  Globals::mStallCount = 4;
  Globals::mStallWorstMs = 812;
  const std::string first = Globals::MemorySnapshot("room");
  EXPECT_TRUE(std::regex_match(first, std::regex(R"(room: rss=\d+\.\d MB vm=\d+\.\d MB \| http=2 posix=3 held=1 \| stalls=4 worst=812 ms)")))
      << first;
  EXPECT_NE(Globals::MemorySnapshot("again").find("stalls=0 worst=0 ms"), std::string::npos);
  Globals::LiveSocketCounts = nullptr;

  std::vector<std::string> console;
  Globals::MainDebugEnabled = [] { return true; };
  Globals::DebugConsoleLog = [&](const std::string& text, fw::Color) { console.push_back(text); };
  // One call reaches two places: the log, where a bracketed part stands before the tag, and the
  // console hook, whose text begins at the tag itself.
  Globals::LogMemory("video oom");
  EXPECT_NE(LastLine().find("] [MEM] video oom: rss="), std::string::npos) << LastLine();
  ASSERT_EQ(console.size(), 1u);
  EXPECT_EQ(console[0].rfind("[MEM] video oom: ", 0), 0u);
}

TEST_F(DiagnosticsTest, CensusListsTheMostNumerousClassesFirst) {
  for (int i = 0; i < 3; ++i) Globals::CensusCreated("CensusProp");
  for (int i = 0; i < 5; ++i) Globals::CensusCreated("CensusUser");
  Globals::CensusCreated("CensusDoor");
  Globals::CensusCreated("CensusGone");
  Globals::CensusDestroyed("CensusGone");
  // CensusGone went up to 1 and back to 0, and a class at zero is left out of the list.
  EXPECT_EQ(Globals::ObjectCensus(25), "CensusUser=5 CensusProp=3 CensusDoor=1");
  EXPECT_EQ(Globals::ObjectCensus(2), "CensusUser=5 CensusProp=3");
  EXPECT_EQ(Globals::ObjectCensus(0), "");

  Globals::CensusDestroyed("CensusNeverMade");  // counts that cannot be right
  EXPECT_EQ(Globals::ObjectCensus(25), "census failed");
  // The counts outlive the test, and the bad one would make later censuses in this process fail
  // too.
  for (const char* name : { "CensusProp", "CensusUser", "CensusDoor", "CensusGone", "CensusNeverMade" })
    fw::CensusForget(name);
}

TEST_F(DiagnosticsTest, TheFrameworksPicturesCountThemselves) {
  auto before = [](const std::string& cls) {
    auto& counts = fw::CensusCounts();
    auto it = counts.find(cls);
    return it == counts.end() ? int64_t(0) : it->second;
  };
  const int64_t pictures = before("Picture");
  {
    auto a = fw::Picture::New(2, 2);
    fw::Picture b(3, 3);
    // Both ways of making a picture, New and a plain local, add one, and the closing brace takes
    // both away again.
    EXPECT_EQ(before("Picture"), pictures + 2);
    EXPECT_NE(Globals::ObjectCensus(25).find("Picture=" + std::to_string(pictures + 2)), std::string::npos);
  }
  EXPECT_EQ(before("Picture"), pictures);
}

}  // namespace
