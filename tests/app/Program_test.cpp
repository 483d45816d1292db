// The real program in a process of its own, with a fresh profile: it starts, runs its loop
// and, asked by the system to end, shuts down cleanly with exit code 0.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/files/SpecialFolder.h"
#include "tests/support/TestEnv.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

template <class Pred>
bool waitFor(Pred pred, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return pred();
}

TEST(Program, StartsRunsAndEndsCleanlyOnATerminationRequest) {
  // Beside the test program, as the build lays them out. No application object is made
  // here: the first one of the process would stay the framework's for every later test.
  const std::string program = fw::SpecialFolder::ProgramFolder().Child("keldarchat").NativePath();
  if (!fs::exists(program)) GTEST_SKIP() << "the program is not built beside the tests";
  const fs::path profile = kc_test::FreshFolder("program");
  for (const char* sub : {"home", "data", "config", "cache"}) fs::create_directories(profile / sub);

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_", 0) == 0) continue;
    env.push_back(entry);
  }
  env.push_back("HOME=" + (profile / "home").string());
  env.push_back("XDG_DATA_HOME=" + (profile / "data").string());
  env.push_back("XDG_CONFIG_HOME=" + (profile / "config").string());
  env.push_back("XDG_CACHE_HOME=" + (profile / "cache").string());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = program, arg1 = "keldar://testbed.invalid:9/1";
  char* argv[] = {arg0.data(), arg1.data(), nullptr};

  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  const fs::path sessionLog = profile / "data" / "KeldarChat" / "logs" / "session.log";
  const bool started = waitFor([&] { return readText(sessionLog).find("== session start ") != std::string::npos; }, 15000);
  // Give the start-up time to finish its steps after the log opened.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(pid, SIGTERM);
  int status = -1;
  const bool ended = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 5000);
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  EXPECT_TRUE(started);
  ASSERT_TRUE(ended);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(readText(sessionLog).find("== clean shutdown "), std::string::npos);
  // The preferences were written at the end.
  EXPECT_TRUE(fs::exists(profile / "config" / "KeldarChat 5"));
}

}  // namespace
