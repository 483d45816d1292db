// The real program cleans the web engine's cache at start-up once it has reached the
// size the user chose, and leaves another folder of the same name alone.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/ProgramRun.h"

namespace {

using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;

TEST(ProgramWebCache, AFullCacheIsEmptiedAtStartUp) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  ProgramRun run("webcache");
  const auto engine = run.profile / "cache" / "KeldarChat" / "webkitgtk";
  const auto notes = run.profile / "cache" / "keldarchat-notes";
  std::filesystem::create_directories(engine / "WebKitCache");
  std::filesystem::create_directories(notes / "webkitgtk");
  // Sparse files: their length counts, not the disk they take.
  const auto big = engine / "WebKitCache" / "big";
  std::ofstream(big).close();
  std::filesystem::resize_file(big, uint64_t(201) * 1048576);
  std::ofstream(notes / "webkitgtk" / "mine.txt") << "keep";
  ASSERT_TRUE(run.Start({}));
  const bool cleaned = WaitFor([&] { return !std::filesystem::exists(big); }, 15000);
  WaitFor([&] { return ReadText(run.SessionLog()).find("== session start ") != std::string::npos; }, 15000);
  kill(run.pid, SIGTERM);
  if (!run.WaitForExit(5000)) run.Kill();
  EXPECT_TRUE(cleaned);
  EXPECT_TRUE(std::filesystem::exists(engine));
  EXPECT_TRUE(std::filesystem::exists(notes / "webkitgtk" / "mine.txt"));
}

}  // namespace
