// The real program writes the HTML chat log's page, at start-up, into a folder of its
// user alone, and the window's viewer loads it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/files/SpecialFolder.h"
#include "tests/app/ProgramRun.h"

namespace {

using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
namespace fs = std::filesystem;

TEST(ProgramHtmlLog, TheStartUpWritesThePageIntoAPrivateFolder) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  // The started program gets no XDG_RUNTIME_DIR: its page goes to the temporary folder.
  const fs::path page =
      fs::path(fw::SpecialFolder::Temporary().NativePath()) / ("keldarchat-htmllog-" + std::to_string(::getuid())) /
      "chatlog.html";
  const auto before = fs::exists(page) ? fs::last_write_time(page) : fs::file_time_type::min();
  ProgramRun run("program-htmllog");
  ASSERT_TRUE(run.Start({}));
  const bool written = WaitFor(
      [&] {
        std::error_code ec;
        return fs::exists(page, ec) && fs::last_write_time(page, ec) > before;
      },
      20000);
  kill(run.pid, SIGTERM);
  if (!run.WaitForExit(5000)) run.Kill();
  ASSERT_TRUE(written);
  struct stat st {};
  ASSERT_EQ(::lstat(page.parent_path().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::lstat(page.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u);
  const std::string text = ReadText(page);
  EXPECT_NE(text.find("window.appendMsg"), std::string::npos);
  EXPECT_NE(text.find("keldarchat-log.invalid"), std::string::npos);
}

}  // namespace
