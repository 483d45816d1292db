// The real program in a process of its own, with a fresh profile: it starts, runs its loop
// and, asked by the system to end, shuts down cleanly with exit code 0.
#include <gtest/gtest.h>

#include "tests/app/ProgramRun.h"
#include "tests/support/XObserver.h"

namespace {

using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;

TEST(Program, StartsRunsAndEndsCleanlyOnATerminationRequest) {
  // No application object is made here: the first one of the process would stay the
  // framework's for every later test.
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  ProgramRun run("program");
  ASSERT_TRUE(run.Start({"keldar://testbed.invalid:9/1"}));
  const bool started =
      WaitFor([&] { return ReadText(run.SessionLog()).find("== session start ") != std::string::npos; }, 15000);
  // The start-up's last steps show the main window; a loaded machine can take seconds. A
  // request that came before the start-up's end would rightly skip the shutdown's work.
  kc_test::XObserver x;
  if (x.Ok()) WaitFor([&] { return x.MappedWindowTitled(run.pid, "KeldarChat v5").has_value(); }, 20000);
  const bool opened = run.WaitForStartUpEnd(20000);
  // A first run has no preferences folder until the preferences are written: the
  // translator's disk cache does not make it, and the run has no cache file.
  const bool cacheFile = std::filesystem::exists(run.ConfigFolder() / "translator_cache.db");
  kill(run.pid, SIGTERM);
  const bool ended = run.WaitForExit(5000);
  if (!ended) run.Kill();
  EXPECT_TRUE(started);
  EXPECT_TRUE(opened) << "the start-up did not reach its end";
  ASSERT_TRUE(ended);
  EXPECT_EQ(run.ExitCode(), 0);
  EXPECT_NE(ReadText(run.SessionLog()).find("== clean shutdown "), std::string::npos);
  // The preferences were written at the end.
  EXPECT_TRUE(std::filesystem::exists(run.ConfigFolder()));
  EXPECT_FALSE(cacheFile) << "the translation cache made the preferences folder on a first run";
}

// Asked to end at its first mapped window, inside the start-up's window pump, the program
// ends as a normal quit: the start-up runs to its end first, nothing fails on a window the
// request closed, and the shutdown writes its clean line.
TEST(Program, ATerminationRequestAtTheFirstMappedWindowIsANormalQuit) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  if (!x.Ok()) GTEST_SKIP() << "no X display";
  ProgramRun run("program-early-term");
  ASSERT_TRUE(run.Start({"keldar://testbed.invalid:9/1"}));
  ASSERT_TRUE(WaitFor([&] { return x.MappedWindowTitled(run.pid, "KeldarChat v5").has_value(); }, 30000));
  kill(run.pid, SIGTERM);
  const bool ended = run.WaitForExit(30000);
  if (!ended) run.Kill();
  ASSERT_TRUE(ended);
  EXPECT_EQ(run.ExitCode(), 0) << "an abort or a crash would end it otherwise";
  const std::string log = ReadText(run.SessionLog());
  EXPECT_NE(log.find("== clean shutdown "), std::string::npos) << log;
  const std::string ring = ReadText(run.SessionLog().parent_path() / "crashring.log");
  EXPECT_EQ(ring.find("[CRASH]"), std::string::npos) << ring;
  EXPECT_EQ(ring.find("the window is closed"), std::string::npos) << ring;
}

// A tab that shows no room shows the splash picture with one line drawn in its corner: the
// copyright notice, then the build's platform.
TEST(Program, TheSplashOfATabWithoutARoomCarriesTheCopyrightLine) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  ProgramRun run("splash");
  ASSERT_TRUE(run.Start({"keldar://testbed.invalid:9/1"}));
  const auto ring = [&] { return ReadText(run.SessionLog().parent_path() / "crashring.log"); };
  const std::string drawn = "[getSplash] text='Copyright \xC2\xA9 20";
  const bool said = WaitFor([&] { return ring().find(drawn) != std::string::npos; }, 20000);
  run.WaitForStartUpEnd(20000);
  kill(run.pid, SIGTERM);
  if (!run.WaitForExit(5000)) run.Kill();
  ASSERT_TRUE(said) << ring();
  const std::string all = ring();
  const std::string line = all.substr(all.find(drawn), all.find('\n', all.find(drawn)) - all.find(drawn));
  EXPECT_NE(line.find(" KeldarChat. All rights reserved. [Linux x64]' StringSize="), std::string::npos) << line;
}

}  // namespace
