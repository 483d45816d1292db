#pragma once
// The real program in a process of its own, with a fresh profile (HOME and the XDG folders
// in a new temporary folder), for the tests that watch it from outside.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Pref.h"
#include "platform/files/SpecialFolder.h"
#include "tests/app/TestFiles.h"
#include "tests/support/ProfileEnv.h"
#include "tests/support/TestEnv.h"
#include "wire/KeldarCrypt.h"

namespace kc_app_test {

namespace fs = std::filesystem;

class ProgramRun {
public:
  // Beside the test program, as the build lays them out; empty when it is not built.
  static std::string ProgramPath() {
    const std::string p = fw::SpecialFolder::ProgramFolder().Child("keldarchat").NativePath();
    return fs::exists(p) ? p : std::string();
  }

  explicit ProgramRun(const std::string& name) : profile(kc_test::FreshFolder(name)) {
    for (const char* sub : {"home", "data", "config", "cache"}) fs::create_directories(profile / sub);
  }
  ~ProgramRun() {
    if (pid > 0 && !exitStatus) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  fs::path ConfigFolder() const { return profile / "config" / "KeldarChat 5"; }
  fs::path SessionLog() const { return profile / "data" / "KeldarChat" / "logs" / "session.log"; }
  // The performance log beside it: its "app open" line is written once the start-up has
  // run all its steps and the loop has gone idle.
  fs::path PerfLog() const { return SessionLog().parent_path() / "perf.log"; }
  // Whether the start-up has reached its end within ms. A request to end that comes before
  // then ends the program without the shutdown's work (such a run counts as a crash).
  bool WaitForStartUpEnd(int ms) const {
    return WaitFor([&] { return ReadText(PerfLog()).find(" app open ") != std::string::npos; }, ms);
  }

  // Starts the program with these arguments and the profile as its user's folders.
  bool Start(const std::vector<std::string>& args) {
    const std::string program = ProgramPath();
    std::vector<std::string> env = kc_test::ProfileEnvironment(profile);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> all {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (fileSizeLimit > 0 || openFilesLimit > 0) return startLimited(program, argv, envp);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stdoutFile.empty())
      posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!stderrFile.empty())
      posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started;
  }

  // Whether the process has ended within ms; its wait status is then in exitStatus.
  bool WaitForExit(int ms) {
    if (exitStatus) return true;
    // Never started (a skipped test): nothing to wait for, and waitpid(0) would wait on
    // any child of the test program.
    if (pid <= 0) return true;
    int status = 0;
    if (!WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, ms)) return false;
    exitStatus = status;
    return true;
  }
  // 0 when it ended normally with code 0; otherwise what it ended with, or -1 while running.
  int ExitCode() const {
    if (!exitStatus) return -1;
    if (WIFEXITED(*exitStatus)) return WEXITSTATUS(*exitStatus);
    return 128 + (WIFSIGNALED(*exitStatus) ? WTERMSIG(*exitStatus) : 0);
  }
  void Kill() {
    if (pid > 0 && !exitStatus) {
      kill(pid, SIGKILL);
      WaitForExit(5000);
    }
  }

  fs::path profile;
  // When set before Start, the program may write no file past this many bytes: a write past
  // it fails, as on a full disk.
  rlim_t fileSizeLimit { 0 };
  // When set before Start, the program may hold at most this many open files, as a desktop
  // session's usual limit holds it.
  rlim_t openFilesLimit { 0 };
  // More "NAME=value" entries for the program's environment, set before Start.
  std::vector<std::string> extraEnv;
  // When set before Start, the program's standard output and error go to these files.
  fs::path stdoutFile, stderrFile;
  pid_t pid { 0 };
  std::optional<int> exitStatus;

private:
  // A limit is the child's own to set, between the fork and the program: only calls safe
  // there, and _exit when the program cannot run.
  bool startLimited(const std::string& program, std::vector<char*>& argv, std::vector<char*>& envp) {
    const std::string out = stdoutFile.string(), err = stderrFile.string();
    const rlimit limit { fileSizeLimit, fileSizeLimit }, files { openFilesLimit, openFilesLimit };
    pid = fork();
    if (pid == 0) {
      if (!out.empty()) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) dup2(fd, 1);
      }
      if (!err.empty()) {
        const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) dup2(fd, 2);
      }
      if (fileSizeLimit > 0) {
        signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      if (openFilesLimit > 0) setrlimit(RLIMIT_NOFILE, &files);
      execve(program.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    return pid > 0;
  }
};

// Runs fn with this process's preferences pointed at the profile's config folder, from
// fresh preferences, and puts both back afterwards.
template <class Fn>
void WithProfilePrefs(const ProgramRun& run, Fn fn) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", (run.profile / "config").c_str(), 1);
  Pref::ResetToInitialValues();
  KeldarCrypt::InitializeEncryption();
  fn();
  if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  Pref::ResetToInitialValues();
}

}  // namespace kc_app_test
