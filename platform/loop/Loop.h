#pragma once
// The one event loop. Everything runs on it; the only other threads hand their results
// back through CallLater. No callback from the loop may let an exception escape into
// the native library: each is caught and handed to the unhandled-exception handler.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace fw {

// Sixtieths of a second since the program started (monotonic).
int64_t Ticks();
// Microseconds of a monotonic clock, as a double (the framework's own form).
double Microseconds();
// Microseconds of processor time the calling thread has used so far (0 where it cannot be read).
double ThreadCpuMicroseconds();

// Runs pending events; with waitMs > 0, keeps running them until that much time passed.
void DoEvents(int64_t waitMs = 0);
// Runs the loop until QuitLoop(); nests.
void RunLoop();
void QuitLoop();
// Runs the loop until cond() holds or timeoutMs passes; true when cond() held.
bool RunLoopUntil(const std::function<bool()>& cond, int64_t timeoutMs);

// Runs fn on the loop when the process is asked to end (SIGTERM, SIGINT or SIGHUP), so that
// it can shut down as on an ordinary quit; an empty fn stops listening.
void OnTerminateRequest(std::function<void()> fn);

// Where an exception caught at the loop's edge goes. The application installs its own;
// the default writes it to stderr. Gives back the handler it replaces, so a caller that
// takes over for a while can put it back.
using UnhandledExceptionHandler = std::function<void(std::exception_ptr)>;
UnhandledExceptionHandler SetUnhandledExceptionHandler(UnhandledExceptionHandler handler);
void ReportUnhandledException(std::exception_ptr e);
// Runs fn, handing any exception to the handler. For code that is called from native callbacks.
void Guarded(const std::function<void()>& fn) noexcept;

// A delayed call. After Cancel() the function never runs. Dropping the handle does not
// cancel. Handles belong to the loop thread.
class CallLaterHandle {
public:
  CallLaterHandle() = default;
  void Cancel();
  bool Pending() const;

  struct State;  // defined in Loop.cpp

private:
  friend CallLaterHandle CallLater(int64_t, std::function<void()>);
  std::shared_ptr<State> state_;
};
// Runs fn on the loop after ms milliseconds (0 = as soon as the loop is free).
// May be called from any thread; the returned handle may only be used on the loop thread.
CallLaterHandle CallLater(int64_t ms, std::function<void()> fn);

class Timer {
public:
  enum class Mode { Off = 0, Single = 1, Multiple = 2 };

  Timer() = default;
  virtual ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int64_t Period() const { return period_; }
  void SetPeriod(int64_t ms);  // a new period restarts a running wait; the one it has keeps it
  Mode RunMode() const { return mode_; }
  void SetRunMode(Mode mode);  // Off stops it, Single (re)starts the wait, Multiple keeps a running rhythm
  bool Enabled() const { return mode_ != Mode::Off; }
  void Reset();  // restart the current period from now
  // When the running wait ends, on the clock of Microseconds(); 0 while off.
  double Due() const { return Enabled() ? due_ : 0; }

  // Raised on the loop; a Single timer is already Off when this runs.
  std::function<void(Timer&)> Action;
  virtual void Event_Action() {}

private:
  void arm();
  void disarm();
  static int onFire(void* self);

  std::shared_ptr<bool> alive_ { std::make_shared<bool>(true) };  // false once destroyed
  int64_t period_ { 1000 };
  Mode mode_ { Mode::Off };
  unsigned source_ { 0 };
  double due_ { 0 };
};

}  // namespace fw
