#pragma once
// Work off the loop, as the framework's thread class: a subclass puts its work in
// Event_Run, which runs on a worker thread of its own, and hands results back to the loop
// with PostToLoop (or fw::CallLater). Nothing of the loop thread may be touched from
// Event_Run: no window, socket, timer or shared state that the loop uses without a lock.
//
// Edges:
// - Start() while the body runs does nothing; after it has finished it starts a new run.
// - Completed is raised on the loop after each run's body has returned; an exception that
//   escaped the body is handed to the unhandled-exception handler there instead.
// - A thread owned by a std::shared_ptr keeps itself alive until its Completed has run,
//   so the owner may drop it at any time; it is then destroyed on the loop thread. One not
//   owned that way must outlive its run: a subclass calls Wait() in its destructor.
// - Work posted with PostToLoop, and Completed, never run after the object is gone.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace fw {

class Thread : public std::enable_shared_from_this<Thread> {
public:
  enum class State { NotStarted, Running, Finished };

  Thread();
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  void Start();
  void Wait();  // blocks until the body of the current run has returned
  State CurrentState() const { return state_.load(); }
  bool IsRunning() const { return CurrentState() == State::Running; }

  std::function<void(Thread&)> Completed;  // on the loop

protected:
  virtual void Event_Run() {}       // on the worker thread
  virtual void Event_Completed() {}  // on the loop
  // Runs fn on the loop as soon as it is free, unless this object is gone by then.
  // Safe to call from the worker.
  void PostToLoop(std::function<void()> fn);

private:
  void finishOnLoop();
  void startWorker(std::shared_ptr<Thread> self);

  std::thread worker_;
  std::atomic<State> state_ { State::NotStarted };
  std::shared_ptr<bool> alive_;  // read and cleared on the loop thread only
};

// Runs work on a worker thread, then onDone on the loop (with work's result, when it has
// one). An exception from work goes to the unhandled-exception handler on the loop, and
// onDone is not called. work must not touch what the loop uses.
void RunInBackgroundThen(std::function<void()> work, std::function<void()> onDone);

// How many bodies of Thread runs and RunInBackground works are running now.
int64_t BackgroundWorkRunning();
// Blocks until no such body runs, or timeoutMs has passed; whether none runs. A program
// that ends waits here before its statics go, since a body still running could be using
// them (or be writing a file).
bool WaitForBackgroundWork(int64_t timeoutMs);

template <class Work, class Done>
void RunInBackground(Work work, Done onDone) {
  using Result = std::invoke_result_t<Work&>;
  if constexpr (std::is_void_v<Result>) {
    RunInBackgroundThen(std::move(work), std::move(onDone));
  } else {
    auto result = std::make_shared<std::optional<Result>>();
    RunInBackgroundThen([work = std::move(work), result]() mutable { result->emplace(work()); },
                        [onDone = std::move(onDone), result]() mutable { onDone(std::move(**result)); });
  }
}

}  // namespace fw
