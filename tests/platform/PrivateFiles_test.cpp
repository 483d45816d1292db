#include "platform/files/PrivateFiles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TestEnv.h"

namespace {

namespace fs = std::filesystem;

// A process number that was a program and has ended.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

// Files of ended runs go; this run's, other names and numbers that are no process number stay.
TEST(PrivateFiles, OnlyTheFilesOfEndedRunsAreRemoved) {
  const fs::path folder = kc_test::FreshFolder("runfiles");
  const std::string mine = fw::RunFileName("page-", ".html");
  EXPECT_EQ(mine, "page-" + std::to_string(::getpid()) + ".html");
  const std::string ended = "page-" + std::to_string(EndedProcess()) + ".html";
  const char* kept[] = {"page-.html", "page-12x.html", "page-1234567890.html", "other-1.html", "page-1.txt"};
  for (const std::string& name : {mine, ended}) std::ofstream(folder / name) << "x";
  for (const char* name : kept) std::ofstream(folder / name) << "x";
  fw::RemoveFilesOfEndedRuns(folder.string(), "page-", ".html");
  EXPECT_TRUE(fs::exists(folder / mine));
  EXPECT_FALSE(fs::exists(folder / ended));
  for (const char* name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
  fw::RemoveFilesOfEndedRuns((folder / "missing").string(), "page-", ".html");  // no folder: nothing to do
}

}  // namespace
