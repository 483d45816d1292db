#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <vector>

#include "core/Globals_diagnostics_support.h"
#include "tests/core/DiagnosticsTestSupport.h"

namespace {

using kc_test::DiagnosticsTest;
namespace fs = std::filesystem;
constexpr fw::Color kGreen = fw::Color::RGB(0, 255, 0);

TEST_F(DiagnosticsTest, EachCategoryLogsUnderItsTag) {
  struct Case {
    int64_t category;
    const char* tag;
  } cases[] = {{1, "USR"}, {2, "HOT"}, {3, "NET"}, {4, "GFX"}, {5, "WEB"}, {6, "ZIRN"}, {7, "UI"},
               {8, "BOO"}, {0, "LOG"}, {9, "LOG"}, {-1, "LOG"}, {INT64_MIN, "LOG"}};
  for (const Case& c : cases) {
    const std::string text = "[TEST] line of " + std::to_string(c.category);
    Globals::DebugLogCat(c.category, text, kGreen);
    EXPECT_TRUE(std::regex_match(LastLine(), std::regex(R"(\[\d\d:\d\d:\d\d\.\d\d\d\] \[)" + std::string(c.tag) +
                                                        R"(\] \[TEST\] line of -?\d+)")))
        << LastLine();
  }
}

TEST_F(DiagnosticsTest, ConsoleGetsTheLineOnlyWhileTheMainWindowIsOpenWithDebuggingOn) {
  struct Seen {
    int64_t category;
    std::string text;
    fw::Color colour;
  };
  std::vector<Seen> seen;
  bool debugOn = false;
  Globals::MainDebugEnabled = [&] { return debugOn; };
  Globals::DebugConsoleLogCat = [&](int64_t category, const std::string& text, fw::Color colour) {
    seen.push_back({category, text, colour});
  };

  Globals::DebugLogCat(3, "off", kGreen);
  debugOn = true;
  Globals::DebugLogCat(3, "on", kGreen);
  Globals::MainClosed = true;
  Globals::DebugLogCat(3, "closed", kGreen);

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].category, 3);
  EXPECT_EQ(seen[0].text, "on");
  EXPECT_EQ(seen[0].colour, kGreen);
  EXPECT_EQ(Globals::mCrashRingCount, 3);  // the ring has them all
}

// Every log line is one line: breaks and control bytes come escaped, text is kept as it is.
TEST(DiagnosticsEscaping, ControlBytesAreWrittenEscapedAndTextAsItIs) {
  struct Case {
    std::string in, out;
  } cases[] = {{"plain text", "plain text"},
               {"a\r\nb\tc", "a\\r\\nb\\tc"},
               {std::string("nul\0bell\a esc\x1b del\x7f", 19), "nul\\x00bell\\x07 esc\\x1b del\\x7f"},
               {"C:\\dir\\n", "C:\\\\dir\\\\n"},
               {"caf\xc3\xa9 \xe2\x80\xa6", "caf\xc3\xa9 \xe2\x80\xa6"}};
  for (const Case& c : cases) EXPECT_EQ(Globals::diagnostics::Escaped(c.in), c.out) << c.in;
}

TEST_F(DiagnosticsTest, RepeatsFoldIntoTheirSlotWithCountAndLastTime) {
  Globals::AppendCrashLog("NET", "retry");
  Globals::AppendCrashLog("NET", "other");
  Globals::AppendCrashLog("NET", "retry");
  Globals::AppendCrashLog("NET", "retry");
  Globals::AppendCrashLog("GFX", "retry");  // another tag is another line

  EXPECT_EQ(Globals::mCrashRingCount, 3);
  EXPECT_EQ(Globals::mCrashSeen[0], 3);
  EXPECT_TRUE(std::regex_match(Globals::mCrashRing[0],
                               std::regex(R"(\[[0-9:.]{12}\] \[NET\] retry \(x3, last \d\d:\d\d:\d\d\.\d\d\d\))")))
      << Globals::mCrashRing[0];
  EXPECT_EQ(Globals::mCrashFirst[0].substr(15), "[NET] retry");
}

TEST_F(DiagnosticsTest, RingWrapsAt500AndForgetsWhatItDropped) {
  for (int i = 0; i < 501; ++i) Globals::AppendCrashLog("LOG", "line " + std::to_string(i));
  EXPECT_EQ(Globals::mCrashRingCount, 500);
  EXPECT_EQ(Globals::mCrashRingHead, 1);
  EXPECT_EQ(Globals::mCrashShapes.size(), 500u);

  std::string dump = Globals::DumpCrashLog();
  std::vector<std::string> lines;
  for (size_t at = 0, end; at <= dump.size(); at = end + 1) {
    end = dump.find('\n', at);
    if (end == std::string::npos) end = dump.size();
    lines.push_back(dump.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 500u);
  EXPECT_EQ(lines.front().substr(15), "[LOG] line 1");  // oldest first; line 0 was dropped
  EXPECT_EQ(lines.back().substr(15), "[LOG] line 500");

  // The dropped line comes back as new, evicting the next oldest; a line still held folds.
  Globals::AppendCrashLog("LOG", "line 0");
  Globals::AppendCrashLog("LOG", "line 300");
  EXPECT_EQ(Globals::mCrashRing[1].substr(15), "[LOG] line 0");
  EXPECT_EQ(Globals::mCrashSeen[300], 2);
  EXPECT_EQ(Globals::mCrashShapes.count("[LOG] line 1"), 0u);
  EXPECT_EQ(Globals::mCrashRingCount, 500);
}

TEST_F(DiagnosticsTest, FlushIsThrottledAndReplacesTheFileThroughTmp) {
  const fs::path file = Logs() / "crashring.log";
  for (int i = 0; i < 100; ++i) Globals::AppendCrashLog("LOG", "burst " + std::to_string(i));
  EXPECT_FALSE(fs::exists(file));  // nothing is written at the append itself

  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return fs::exists(file); }, 20000));
  const std::string first = kc_test::ReadWhole(file);
  EXPECT_NE(first.find("burst 0"), std::string::npos);
  EXPECT_NE(first.find("burst 99"), std::string::npos);  // one write took the whole burst

  // A second name for the written file: a write in place would change it too.
  const fs::path keep = data_ / "kept-link";
  fs::create_hard_link(file, keep);
  Globals::AppendCrashLog("LOG", "later");
  EXPECT_EQ(kc_test::ReadWhole(file), first);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return kc_test::ReadWhole(file).find("later") != std::string::npos; }, 20000));
  EXPECT_EQ(kc_test::ReadWhole(keep), first);
  EXPECT_FALSE(fs::exists(Logs() / "crashring.log.tmp"));
}

TEST_F(DiagnosticsTest, PasswordsNeverReachTheRingAndChatIsHiddenFromTheDumpUnlessDebugging) {
  struct Case {
    const char* text;
    const char* stored;
  } cases[] = {
      {"login password=hunter2 ok", "login password=*** ok"},
      {"auth {\"pass\": \"s3cret x\", \"user\": \"bo\"}", "auth {\"pass\": \"***\", \"user\": \"bo\"}"},
      {"PWD: abc&next=1", "PWD: ***&next=1"},
      {"passes: 3 loops", "passes: 3 loops"},  // not a password key
      {"bypass=1", "bypass=1"},
  };
  for (const Case& c : cases) {
    Globals::AppendCrashLog("SEC", c.text);
    EXPECT_EQ(LastLine().substr(21), c.stored) << c.text;
  }

  Globals::AppendCrashLog("USR", "chat: meet me at the usual place");
  std::string dump = Globals::DumpCrashLog();
  EXPECT_EQ(dump.find("usual place"), std::string::npos);
  EXPECT_NE(dump.find("chat: <26 characters hidden>"), std::string::npos);
  EXPECT_EQ(dump.find("hunter2"), std::string::npos);

  bool beta = true;
  Globals::MainBetaDebugEnabled = [&] { return beta; };
  dump = Globals::DumpCrashLog();
  EXPECT_NE(dump.find("meet me at the usual place"), std::string::npos);
  EXPECT_EQ(dump.find("hunter2"), std::string::npos);

  beta = false;
  Globals::CrashRingFlush();
  const std::string file = kc_test::ReadWhole(Logs() / "crashring.log");
  EXPECT_EQ(file.find("usual place"), std::string::npos);
  EXPECT_EQ(file.find("hunter2"), std::string::npos);
}

TEST_F(DiagnosticsTest, LoggingBeforeTheDataFolderIsKnownWaitsForIt) {
  Globals::SetDataFolder(fw::FolderItem());
  const std::string big(100000, 'x');
  const std::string withNul("a\0b", 3);
  for (const std::string& text : {std::string(), big, withNul, std::string("\xff\xfe not UTF-8")})
    EXPECT_NO_THROW(Globals::DebugLogCat(4, text, kGreen));
  EXPECT_NO_THROW(Globals::CrashRingFlush());
  EXPECT_NO_THROW(Globals::DumpCrashLog());
  EXPECT_FALSE(Globals::LogsFolder());

  Globals::SetDataFolder(fw::FolderItem(data_.string()));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return fs::exists(Logs() / "crashring.log"); }, 20000));
  EXPECT_NE(kc_test::ReadWhole(Logs() / "crashring.log").find("not UTF-8"), std::string::npos);
}

TEST_F(DiagnosticsTest, AnUnwritableLogsFolderIsNoFailure) {
  kc_test::WriteWhole(Logs(), "a file where the folder should be");
  Globals::AppendCrashLog("LOG", "still fine");
  EXPECT_NO_THROW(Globals::CrashRingFlush());
  EXPECT_NO_THROW(Globals::SessionLogOpen());
  EXPECT_NO_THROW(Globals::SessionLogCloseClean());
  EXPECT_EQ(Globals::DetectPriorCrash(), "");
}

}  // namespace
