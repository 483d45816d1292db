#pragma once
// A private session bus with a real keyring daemon on it, for the tests of what the program
// asks the desktop's secret store, and a fresh copy of the test program to use it in.
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/data/SecretStore.h"
#include "tests/support/TestEnv.h"

namespace kc_test {

// The session bus is one per process and stays with the address it was first opened on
// (the windows of other tests open it), so a test that points the process at a bus of its
// own runs in a fresh copy of the test program, which ends with _exit.
inline void InFreshProcess(const std::function<void()>& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        body();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Whether a program of that name is on the PATH.
inline bool ProgramInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  for (size_t at = 0; at <= rest.size();) {
    const size_t end = std::min(rest.find(':', at), rest.size());
    const std::string dir = rest.substr(at, end - at);
    if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

// Starts a program from the PATH; `in` and `out`, when given, get the write end of its
// standard input and the read end of its standard output.
inline bool SpawnProgram(std::vector<const char*> argv, pid_t& pid, int* in, int* out) {
  argv.push_back(nullptr);
  int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
  if ((in && ::pipe2(toChild, O_CLOEXEC) != 0) || (out && ::pipe2(fromChild, O_CLOEXEC) != 0)) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in) posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  if (out) posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  const bool started =
      posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (in) {
    ::close(toChild[0]);
    if (started) *in = toChild[1];
    else ::close(toChild[1]);
  }
  if (out) {
    ::close(fromChild[1]);
    if (started) *out = fromChild[0];
    else ::close(fromChild[0]);
  }
  return started;
}

inline bool KeyringProgramsPresent() { return ProgramInPath("dbus-daemon") && ProgramInPath("gnome-keyring-daemon"); }

// A private session bus with a real keyring daemon on it, both started and ended here.
class PrivateKeyring {
public:
  ~PrivateKeyring() { Stop(); }
  void Start() {
    auto runtime = kc_test::FreshFolder("runtime");
    chmod(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    // No service folders, so the bus never starts a daemon of its own behind the test's back.
    auto config = runtime / "bus.conf";
    FILE* f = fopen(config.c_str(), "w");
    ASSERT_TRUE(f);
    fprintf(f, "<busconfig><type>session</type><listen>unix:dir=%s</listen><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
               "</policy></busconfig>\n",
            runtime.c_str());
    fclose(f);
    std::string configArg = "--config-file=" + config.string();
    int out = -1;
    ASSERT_TRUE(spawn({"dbus-daemon", configArg.c_str(), "--nofork", "--print-address=1"}, busPid_, nullptr, &out));
    std::string address = readLine(out);
    close(out);
    ASSERT_FALSE(address.empty());
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

    int in = -1;
    ASSERT_TRUE(spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, keyringPid_, &in, nullptr));
    ASSERT_EQ(write(in, "test-password", 13), 13);
    close(in);
    // The daemon takes its bus name a moment after starting.
    fw::SecretStore::TimeoutMs = 3000;
    for (int i = 0; i < 50 && !ready_; ++i) {
      try {
        fw::SecretStore::Lookup("org.keldarchat.Test", {{"application", "keldarchat-test"}, {"key", "ready"}});
        ready_ = true;
      } catch (const fw::IOException&) {
        ::usleep(100000);
      }
    }
    ASSERT_TRUE(ready_) << "keyring daemon did not come up";
  }

  // The daemon stopped (it keeps its bus name but answers nothing) or going again.
  void Pause(bool paused) {
    if (keyringPid_ > 0) kill(keyringPid_, paused ? SIGSTOP : SIGCONT);
  }

  void Stop() {
    Pause(false);
    for (pid_t* pid : {&keyringPid_, &busPid_}) {
      if (*pid <= 0) continue;
      kill(*pid, SIGTERM);
      waitpid(*pid, nullptr, 0);
      *pid = 0;
    }
  }

private:
  static bool spawn(std::vector<const char*> argv, pid_t& pid, int* in, int* out) {
    return SpawnProgram(std::move(argv), pid, in, out);
  }

  static std::string readLine(int fd) {
    std::string line;
    char c;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 10000) > 0 && read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

  pid_t busPid_ = 0, keyringPid_ = 0;
  bool ready_ = false;
};

}  // namespace kc_test
