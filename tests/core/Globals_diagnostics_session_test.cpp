/*
 * Checks how the end of the previous run is judged from session.log and what is then handed back
 * from the crash ring file. Opening the session log writes a start line and a clean close writes a
 * shutdown line, so a last start with no shutdown after it means a crash. The tests write these
 * files by hand, or let the open and close calls write them, and then ask DetectPriorCrash. They
 * also cover rotation of a large log and an open that comes before the data folder is set.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>

#include "tests/core/DiagnosticsTestSupport.h"

namespace {

using kc_test::DiagnosticsTest;
namespace fs = std::filesystem;

const char* kStart = "== session start 2026-01-02 03:04:05 KeldarChat/5.0.3114 (Linux) gzip\n";
const char* kClean = "== clean shutdown 2026-01-02 04:00:00 ==\n";

TEST_F(DiagnosticsTest, PriorCrashIsJudgedFromTheLastSessionStart) {
  // The raw ring has blank space at both ends and a NUL inside. The expected text below has the
  // NUL dropped and the ends trimmed, while the line break between the two entries stays.
  const std::string ring =
      "\n  [10:00:00.000] [LOG] last words" + std::string(1, '\0') + "\n[10:00:01.000] [ERR] boom \n\n";
  const std::string ringClean = "[10:00:00.000] [LOG] last words\n[10:00:01.000] [ERR] boom";
  struct Case {
    const char* name;
    std::optional<std::string> session;     // none: no session.log
    std::optional<std::string> sessionOld;  // the rotated log, never judged
    bool ringFile;
    std::string expected;
  } cases[] = {
      {"missing", std::nullopt, std::nullopt, true, ""},
      {"empty", std::string(), std::nullopt, true, ""},
      {"clean", std::string(kStart) + "some line\n" + kClean, std::nullopt, true, ""},
      {"crashed", std::string(kStart) + "some line\n", std::nullopt, true, ringClean},
      {"crashed without a ring file", std::string(kStart), std::nullopt, false, ""},
      {"clean then crashed", std::string(kStart) + kClean + kStart, std::nullopt, true, ringClean},
      {"crashed then clean", std::string(kStart) + kStart + kClean, std::nullopt, true, ""},
      {"CR LF line ends", std::string("== session start x\r\n== clean shutdown y ==\r\n"), std::nullopt, true, ""},
      {"no start line at all", std::string("junk\n") + kClean, std::nullopt, true, ""},
      {"rotated, fresh log crashed", std::string(kStart), std::string(kStart) + kClean, true, ringClean},
      {"rotated, old log crashed", std::string(kStart) + kClean, std::string(kStart), true, ""},
      {"rotated away, no fresh log", std::nullopt, std::string(kStart), true, ""},
  };
  for (const Case& c : cases) {
    // The folder must not hold files of the case before: "crashed without a ring file" comes right
    // after a case that wrote a ring, and would otherwise find it.
    const fs::path data = kc_test::FreshFolder("case");
    Globals::SetDataFolder(fw::FolderItem(data.string()));
    const fs::path dir = data / "logs";
    fs::create_directories(dir);
    if (c.session) kc_test::WriteWhole(dir / "session.log", *c.session);
    if (c.sessionOld) kc_test::WriteWhole(dir / "session.log.old", *c.sessionOld);
    if (c.ringFile) kc_test::WriteWhole(dir / "crashring.log", ring);
    EXPECT_EQ(Globals::DetectPriorCrash(), c.expected) << c.name;
  }
}

TEST_F(DiagnosticsTest, ARunIsACrashUntilItShutsDownCleanly) {
  // DetectPriorCrash takes its text from the ring file, so the line has to be flushed to disk
  // before it can be found.
  Globals::AppendCrashLog("LOG", "before the crash");
  Globals::CrashRingFlush();

  Globals::SessionLogOpen();
  // The session is still open here, and its start line is already on disk with no shutdown line
  // after it, which reads just like a crash.
  EXPECT_NE(Globals::DetectPriorCrash().find("before the crash"), std::string::npos);
  Globals::SessionLogCloseClean();
  EXPECT_EQ(Globals::DetectPriorCrash(), "");
  EXPECT_FALSE(Globals::mSessionLog);
  EXPECT_NO_THROW(Globals::SessionLogCloseClean());  // closed: nothing

  // The pattern must match the whole file, so it also shows that the second close added no further
  // shutdown line.
  const std::string log = kc_test::ReadWhole(Logs() / "session.log");
  EXPECT_TRUE(std::regex_match(log, std::regex("== session start \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d KeldarChat/5\\.0\\.3114 \\(Linux\\) gzip\n"
                                               "== clean shutdown \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ==\n")))
      << log;
}

TEST_F(DiagnosticsTest, ALogPastOneMebibyteIsRotatedWhenItOpens) {
  fs::create_directories(Logs());
  struct Case {
    size_t bytes;
    bool rotated;
  } cases[] = {{1048576, false}, {1048577, true}};
  // The limit itself is still allowed: 1048576 bytes stay in place, and one byte more moves the
  // log aside.
  for (const Case& c : cases) {
    fs::remove(Logs() / "session.log.old");
    // The run of x fills the log up to exactly c.bytes, counting the two lines in front of it.
    const std::string old = std::string(kStart) + kClean + std::string(c.bytes - std::strlen(kStart) - std::strlen(kClean), 'x');
    kc_test::WriteWhole(Logs() / "session.log", old);
    Globals::SessionLogOpen();
    Globals::SessionLogCloseClean();
    EXPECT_EQ(fs::exists(Logs() / "session.log.old"), c.rotated) << c.bytes;
    const std::string now = kc_test::ReadWhole(Logs() / "session.log");
    if (c.rotated) {
      EXPECT_EQ(kc_test::ReadWhole(Logs() / "session.log.old"), old);
      EXPECT_EQ(now.rfind("== session start ", 0), 0u);
    } else {
      // Without rotation the new session is appended, so the old bytes must still stand unchanged
      // at the front.
      EXPECT_EQ(now.substr(0, old.size()), old);
    }
  }
}

TEST_F(DiagnosticsTest, OpeningBeforeTheDataFolderIsKnownWaitsForIt) {
  Globals::SetDataFolder(fw::FolderItem());
  Globals::SessionLogOpen();
  EXPECT_FALSE(Globals::mSessionLog);
  EXPECT_EQ(Globals::DetectPriorCrash(), "");
  // The earlier open was remembered: setting a folder now opens the log and writes its start line
  // without a second SessionLogOpen.
  Globals::SetDataFolder(fw::FolderItem(data_.string()));
  EXPECT_TRUE(Globals::mSessionLog);
  EXPECT_EQ(kc_test::ReadWhole(Logs() / "session.log").rfind("== session start ", 0), 0u);
  Globals::SessionLogCloseClean();
}

}  // namespace
