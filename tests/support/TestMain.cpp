// Common main of every test program: the user's real folders are never touched, because
// HOME and the XDG folders point at a fresh temporary folder for the whole run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/AtomicSave.h"
#include "tests/support/TestEnv.h"

namespace kc_test {
namespace {
std::filesystem::path gRoot;
}
const std::filesystem::path& TestRoot() { return gRoot; }

std::filesystem::path FreshFolder(const std::string& name) {
  static int counter = 0;
  auto dir = gRoot / "scratch" / (name + "-" + std::to_string(++counter));
  std::filesystem::create_directories(dir);
  return dir;
}

namespace {
// What a test handed to the background saver is written before the next test begins: a
// late write (or its failure) never lands in another test's folders or windows.
class FinishSaves : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override { fw::FinishBackgroundSaves(); }
};
}  // namespace
}  // namespace kc_test

int main(int argc, char** argv) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kc-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 2;
  kc_test::gRoot = tmpl;
  for (const char* sub : {"home", "config", "data", "cache"})
    std::filesystem::create_directories(kc_test::gRoot / sub);
  setenv("HOME", (kc_test::gRoot / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (kc_test::gRoot / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (kc_test::gRoot / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (kc_test::gRoot / "cache").c_str(), 1);

  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new kc_test::FinishSaves);
  int rc = RUN_ALL_TESTS();
  // Before the test folders go: no work a test started off the loop and no save of ours is
  // still running or being written while they go.
  if (!fw::EndBackgroundWork(60000))
    std::fprintf(stderr, "test main: work off the loop still running at the end\n");
  std::error_code ec;
  std::filesystem::remove_all(kc_test::gRoot, ec);
  // The status is the tests' result: the statics' and the toolkit's teardown (a display that
  // has gone by then, a worker that has not ended) do not get to change it. The program's own
  // end is checked by the tests that run it.
  std::fflush(nullptr);
  std::_Exit(rc);
}
