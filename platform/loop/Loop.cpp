#include "platform/loop/Loop.h"

#include <glib.h>
#include <glib-unix.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/base/Exceptions.h"

namespace fw {
namespace {

const gint64 kProgramStart = g_get_monotonic_time();

std::mutex gHandlerMutex;
UnhandledExceptionHandler gHandler;

std::vector<GMainLoop*>& loopStack() {
  static std::vector<GMainLoop*> stack;
  return stack;
}

gboolean setFlag(gpointer flag) {
  *static_cast<bool*>(flag) = true;
  return G_SOURCE_REMOVE;
}

gboolean keepAwake(gpointer) { return G_SOURCE_CONTINUE; }

}  // namespace

int64_t Ticks() { return (g_get_monotonic_time() - kProgramStart) * 60 / 1000000; }

double Microseconds() { return static_cast<double>(g_get_monotonic_time()); }

double ThreadCpuMicroseconds() {
  timespec t {};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void DoEvents(int64_t waitMs) {
  if (waitMs <= 0) {
    // A cap, so that a source that is always ready cannot keep us here for ever.
    for (int i = 0; i < 1000 && g_main_context_pending(nullptr); ++i)
      g_main_context_iteration(nullptr, FALSE);
    return;
  }
  bool done = false;
  guint id = g_timeout_add_full(G_PRIORITY_HIGH, static_cast<guint>(waitMs), setFlag, &done, nullptr);
  while (!done) g_main_context_iteration(nullptr, TRUE);
  (void)id;  // removed itself when it fired
}

void RunLoop() {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  loopStack().push_back(loop);
  g_main_loop_run(loop);
  loopStack().pop_back();
  g_main_loop_unref(loop);
}

void QuitLoop() {
  if (!loopStack().empty()) g_main_loop_quit(loopStack().back());
}

bool RunLoopUntil(const std::function<bool()>& cond, int64_t timeoutMs) {
  const gint64 deadline = g_get_monotonic_time() + timeoutMs * 1000;
  // A short heartbeat so that the condition is looked at again even when nothing happens.
  // Below every other source: when the condition itself takes longer than the beat, a
  // higher beat would be ready at each turn and only it would run, starving input and
  // redraws for the whole wait.
  guint beat = g_timeout_add_full(G_PRIORITY_LOW, 5, keepAwake, nullptr, nullptr);
  bool held = false;
  for (;;) {
    if (cond()) { held = true; break; }
    if (g_get_monotonic_time() >= deadline) break;
    g_main_context_iteration(nullptr, TRUE);
  }
  g_source_remove(beat);
  return held;
}

UnhandledExceptionHandler SetUnhandledExceptionHandler(UnhandledExceptionHandler handler) {
  std::lock_guard<std::mutex> lock(gHandlerMutex);
  std::swap(gHandler, handler);
  return handler;
}

void ReportUnhandledException(std::exception_ptr e) {
  UnhandledExceptionHandler handler;
  {
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    handler = gHandler;
  }
  try {
    if (handler) {
      handler(e);
      return;
    }
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "unhandled exception: %s\n", ex.what());
  } catch (...) {
    std::fprintf(stderr, "unhandled exception of unknown type\n");
  }
}

void Guarded(const std::function<void()>& fn) noexcept {
  try {
    fn();
  } catch (...) {
    ReportUnhandledException(std::current_exception());
  }
}

// ---- CallLater ----

struct CallLaterHandle::State {
  std::function<void()> fn;
  std::atomic<guint> sourceId { 0 };
  bool cancelled { false };
  bool done { false };
};

namespace {
gboolean runCallLater(gpointer data) {
  auto state = *static_cast<std::shared_ptr<CallLaterHandle::State>*>(data);
  state->done = true;
  if (!state->cancelled && state->fn) {
    auto fn = std::move(state->fn);
    Guarded(fn);
  }
  return G_SOURCE_REMOVE;
}
void freeCallLater(gpointer data) { delete static_cast<std::shared_ptr<CallLaterHandle::State>*>(data); }
}  // namespace

CallLaterHandle CallLater(int64_t ms, std::function<void()> fn) {
  CallLaterHandle handle;
  handle.state_ = std::make_shared<CallLaterHandle::State>();
  handle.state_->fn = std::move(fn);
  auto* data = new std::shared_ptr<CallLaterHandle::State>(handle.state_);
  guint id = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(ms < 0 ? 0 : ms), runCallLater,
                                data, freeCallLater);
  handle.state_->sourceId = id;
  return handle;
}

void CallLaterHandle::Cancel() {
  if (!state_ || state_->cancelled) return;
  state_->cancelled = true;
  state_->fn = nullptr;
  if (!state_->done && state_->sourceId) g_source_remove(state_->sourceId);
}

bool CallLaterHandle::Pending() const { return state_ && !state_->cancelled && !state_->done; }

// ---- Timer ----

Timer::~Timer() {
  *alive_ = false;
  disarm();
}

void Timer::SetPeriod(int64_t ms) {
  ms = ms < 0 ? 0 : ms;
  // The period it already has keeps the wait: callers that set it at every step (a script
  // asking for a video to play on every tick) would otherwise keep it from ever firing.
  if (ms == period_) return;
  period_ = ms;
  if (Enabled()) arm();
}

void Timer::SetRunMode(Mode mode) {
  // A repeating timer set to repeat again keeps its rhythm, for the same reason; a single
  // shot set again is a new deadline, which is how waits for a pause are made.
  if (mode == Mode::Multiple && mode_ == Mode::Multiple && source_) return;
  mode_ = mode;
  if (mode_ == Mode::Off) disarm();
  else arm();
}

void Timer::Reset() {
  if (Enabled()) arm();
}

void Timer::arm() {
  disarm();
  const guint ms = static_cast<guint>(period_ < 1 ? 1 : period_);
  source_ = g_timeout_add_full(G_PRIORITY_DEFAULT, ms, reinterpret_cast<GSourceFunc>(&Timer::onFire), this, nullptr);
  due_ = Microseconds() + double(ms) * 1000;
}

void Timer::disarm() {
  if (source_) {
    g_source_remove(source_);
    source_ = 0;
  }
}

int Timer::onFire(void* self) {
  auto* t = static_cast<Timer*>(self);
  const guint firing = t->source_;
  if (t->mode_ == Mode::Single) {
    t->mode_ = Mode::Off;
    t->source_ = 0;
  }
  // Either handler may destroy the timer or re-arm it; `alive` tells whether it still
  // exists, so nothing of it is touched after it is gone.
  auto alive = t->alive_;
  Guarded([t, &alive] {
    t->Event_Action();
    if (*alive && t->Action) {
      auto action = t->Action;  // the handler may replace itself
      action(*t);
    }
  });
  if (!*alive) return G_SOURCE_REMOVE;
  if (t->source_ != firing || firing == 0) return G_SOURCE_REMOVE;
  // The source waits its interval again from this firing.
  t->due_ = Microseconds() + double(t->period_ < 1 ? 1 : t->period_) * 1000;
  return G_SOURCE_CONTINUE;
}

}  // namespace fw

namespace fw {
namespace {
std::function<void()> gTerminate;
std::vector<unsigned> gSignalSources;

gboolean onTerminateSignal(gpointer) {
  if (gTerminate) Guarded(gTerminate);
  return G_SOURCE_CONTINUE;
}
}  // namespace

void OnTerminateRequest(std::function<void()> fn) {
  for (unsigned id : gSignalSources) g_source_remove(id);
  gSignalSources.clear();
  gTerminate = std::move(fn);
  if (!gTerminate) return;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) gSignalSources.push_back(g_unix_signal_add(signal, onTerminateSignal, nullptr));
}

}  // namespace fw
