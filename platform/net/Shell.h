#pragma once
// Runs a program as a child process, as the framework's shell, but from an argument list:
// the first element is the program (a path, or a name looked up in PATH), the others reach
// it as they are. No shell ever reads them, so no text in them can start another command.
// Standard output and standard error come back together as one output; standard input is
// empty.
//
// Edges:
// - Synchronous mode: Execute returns when the program has ended, or when TimeOut
//   milliseconds have passed; then the program (with anything it started) is killed,
//   TimedOut() holds and ExitCode() is kTimedOut. The loop does not run meanwhile.
// - Asynchronous mode: Execute returns at once; DataAvailable is raised on the loop as
//   output arrives and Completed once the program has ended, after its last output. Poll()
//   delivers the output that is there now, and Completed when the end was already seen.
//   Neither event is ever raised inside Execute; a program that cannot be started
//   completes on the loop with kCannotStart.
// - Close() (and the destructor) kill a running program; no event follows. A handler may
//   call Close or Execute, and may destroy the shell.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class Shell {
public:
  enum class Mode { Synchronous = 0, Asynchronous = 1 };
  static constexpr int64_t kTimedOut = -1;
  static constexpr int64_t kCannotStart = 127;

  Shell();
  virtual ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  Mode ExecuteMode { Mode::Synchronous };
  int64_t TimeOut { -1 };  // milliseconds, synchronous mode only; 0 or below: no limit

  // Raises InvalidArgumentException for an empty list or an argument holding a NUL.
  // A command of this shell that still runs is killed first.
  void Execute(const std::vector<std::string>& args);

  bool IsRunning() const;
  // The exit status; 128 + the signal for a program ended by a signal; kTimedOut;
  // kCannotStart when the program could not be started. -1 while it runs.
  int64_t ExitCode() const;
  bool TimedOut() const;
  std::string Result() const;  // all output of the last command so far
  std::string ReadAll();       // output not yet read, consumed
  void Poll();
  void Close();

  std::function<void(Shell&)> DataAvailable;
  std::function<void(Shell&)> Completed;

protected:
  virtual void Event_DataAvailable() {}
  virtual void Event_Completed() {}

private:
  struct Impl;
  friend struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fw
