#include "platform/loop/Thread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "platform/loop/Loop.h"

namespace fw {

namespace {
// The bodies running off the loop. Never destroyed, so that a body ending during the
// program's end still finds it.
struct Running {
  std::mutex lock;
  std::condition_variable ended;
  int64_t count = 0;
};
Running& running() {
  static Running* r = new Running;
  return *r;
}
void bodyBegins() {
  std::lock_guard hold(running().lock);
  ++running().count;
}
void bodyEnded() {
  Running& r = running();
  std::lock_guard hold(r.lock);
  if (--r.count == 0) r.ended.notify_all();
}

void startBackgroundWork(std::function<void()> work, std::shared_ptr<std::function<void()>> done) {
  std::thread([work = std::move(work), done = std::move(done)]() mutable {
    std::exception_ptr error;
    try {
      work();
    } catch (...) {
      error = std::current_exception();
    }
    work = nullptr;
    CallLater(0, [done = std::move(done), error] {
      if (error)
        ReportUnhandledException(error);
      else if (*done)
        (*done)();
    });
    bodyEnded();
  }).detach();
}
}  // namespace

int64_t BackgroundWorkRunning() {
  std::lock_guard hold(running().lock);
  return running().count;
}

bool WaitForBackgroundWork(int64_t timeoutMs) {
  Running& r = running();
  std::unique_lock hold(r.lock);
  return r.ended.wait_for(hold, std::chrono::milliseconds(std::max<int64_t>(0, timeoutMs)),
                          [&] { return r.count == 0; });
}

Thread::Thread() : alive_(std::make_shared<bool>(true)) {}

Thread::~Thread() {
  *alive_ = false;
  if (worker_.joinable()) {
    if (worker_.get_id() == std::this_thread::get_id())
      worker_.detach();  // only if a body destroys its own thread object; nothing to wait for
    else
      worker_.join();
  }
}

void Thread::Start() {
  if (IsRunning()) return;
  if (worker_.joinable()) worker_.join();
  state_ = State::Running;
  // Held by the run until its completion is done on the loop, so the last release (and the
  // destructor) happens there, never on the worker.
  std::shared_ptr<Thread> self = weak_from_this().lock();
  bodyBegins();
  try {
    startWorker(std::move(self));
  } catch (...) {
    bodyEnded();  // no thread could be made: no body runs
    state_ = State::Finished;
    throw;
  }
}

void Thread::startWorker(std::shared_ptr<Thread> self) {
  worker_ = std::thread([this, self = std::move(self)]() mutable {
    std::exception_ptr error;
    try {
      Event_Run();
    } catch (...) {
      error = std::current_exception();
    }
    state_ = State::Finished;
    std::shared_ptr<bool> alive = alive_;
    CallLater(0, [this, self = std::move(self), alive = std::move(alive), error] {
      if (!*alive) return;
      if (error) ReportUnhandledException(error);
      finishOnLoop();
    });
    bodyEnded();
  });
}

void Thread::Wait() {
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

void Thread::finishOnLoop() {
  auto alive = alive_;
  Guarded([&] { Event_Completed(); });
  if (*alive && Completed) Guarded([&] { Completed(*this); });
}

void Thread::PostToLoop(std::function<void()> fn) {
  std::shared_ptr<bool> alive = alive_;
  CallLater(0, [alive = std::move(alive), fn = std::move(fn)] {
    if (*alive) fn();
  });
}

void RunInBackgroundThen(std::function<void()> work, std::function<void()> onDone) {
  // onDone belongs to the loop: it is made there and released there.
  auto done = std::make_shared<std::function<void()>>(std::move(onDone));
  bodyBegins();
  try {
    startBackgroundWork(std::move(work), std::move(done));
  } catch (...) {
    bodyEnded();  // no thread could be made: no body runs
    throw;
  }
}

}  // namespace fw
