#include "platform/net/Shell.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/base/Exceptions.h"
#include "platform/loop/Loop.h"

namespace fw {

struct Shell::Impl {
  Shell& owner;
  // Replaced by every Execute and cleared by Close: a callback that finds its token cleared
  // belongs to a command that is gone (or to a shell that is gone) and touches nothing.
  std::shared_ptr<bool> token { std::make_shared<bool>(true) };
  GPid pid { 0 };
  int fd { -1 };
  guint fdSource { 0 };
  guint childSource { 0 };
  CallLaterHandle lateCompletion;
  bool running { false };
  bool timedOut { false };
  int64_t exitCode { -1 };
  std::string all, unread;

  explicit Impl(Shell& o) : owner(o) {}

  static void intoOwnGroup(gpointer) { ::setpgid(0, 0); }  // so that a kill reaches what it starts

  void killGroup() const {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
  }

  static int64_t codeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
  }

  void closeFd() {
    if (fdSource) g_source_remove(fdSource);
    fdSource = 0;
    if (fd >= 0) ::close(fd);
    fd = -1;
  }

  // Reads what the pipe holds now; true when bytes came. Closes the pipe at its end.
  bool drain() {
    bool got = false;
    char buffer[8192];
    while (fd >= 0) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        all.append(buffer, static_cast<size_t>(n));
        unread.append(buffer, static_cast<size_t>(n));
        got = true;
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) closeFd();
        break;
      }
    }
    return got;
  }

  bool spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      all = unread = std::string("cannot make a pipe: ") + g_strerror(errno);
      return false;
    }
    GError* error = nullptr;
    auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDIN_FROM_DEV_NULL);
    gboolean ok = g_spawn_async_with_fds(nullptr, argv.data(), nullptr, flags, intoOwnGroup, nullptr, &pid, -1,
                                         fds[1], fds[1], &error);
    ::close(fds[1]);
    if (!ok) {
      ::close(fds[0]);
      all = unread = error ? error->message : "cannot start " + args[0];
      g_clear_error(&error);
      pid = 0;
      return false;
    }
    fd = fds[0];
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return true;
  }

  void runSynchronously(int64_t timeoutMs) {
    const gint64 deadline = timeoutMs > 0 ? g_get_monotonic_time() + timeoutMs * 1000 : 0;
    int status = 0;
    for (;;) {
      int waitMs = 20;
      if (deadline) waitMs = static_cast<int>(std::max<gint64>(0, std::min<gint64>(waitMs, (deadline - g_get_monotonic_time()) / 1000)));
      pollfd p { fd, POLLIN, 0 };
      ::poll(&p, fd >= 0 ? 1 : 0, waitMs);
      drain();
      if (::waitpid(pid, &status, WNOHANG) == pid) break;
      if (deadline && g_get_monotonic_time() >= deadline) {
        killGroup();
        ::waitpid(pid, &status, 0);
        timedOut = true;
        break;
      }
    }
    drain();
    closeFd();
    g_spawn_close_pid(pid);
    pid = 0;
    exitCode = timedOut ? kTimedOut : codeOf(status);
  }

  // ---- asynchronous mode ----

  void raise(bool completed) {
    Guarded([&] {
      if (completed) {
        owner.Event_Completed();
        if (owner.Completed) owner.Completed(owner);
      } else {
        owner.Event_DataAvailable();
        if (owner.DataAvailable) owner.DataAvailable(owner);
      }
    });
  }

  // Raises DataAvailable for new output; false when the handler ended this command.
  bool deliverOutput() {
    auto alive = token;
    if (drain()) raise(false);
    return *alive;
  }

  void complete(int status) {
    pid = 0;
    exitCode = codeOf(status);
    if (!deliverOutput()) return;
    // What a program it started still writes is not waited for: the command has ended.
    closeFd();
    running = false;
    raise(true);
  }

  static gboolean onReadable(gint, GIOCondition, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    auto alive = self->token;
    self->deliverOutput();
    if (!*alive) return G_SOURCE_REMOVE;  // Close already removed this source
    if (self->fd >= 0) return G_SOURCE_CONTINUE;
    self->fdSource = 0;  // drain closed the pipe; the source goes with this return
    return G_SOURCE_REMOVE;
  }

  static void onExit(GPid pid, gint status, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    self->childSource = 0;
    g_spawn_close_pid(pid);
    self->complete(status);
  }

  void startWatching() {
    fdSource = g_unix_fd_add(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), onReadable, this);
    childSource = g_child_watch_add(pid, onExit, this);
    running = true;
  }

  void poll() {
    if (!running || !pid) return;
    if (!deliverOutput()) return;
    // Look whether the program has ended without taking its status yet, so that the loop's
    // own watch is not robbed of it unless we take over here.
    siginfo_t info {};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0) return;
    int status = 0;
    if (childSource) g_source_remove(childSource);
    childSource = 0;
    if (::waitpid(pid, &status, 0) != pid) status = 0;
    g_spawn_close_pid(pid);
    complete(status);
  }

  void close() {
    *token = false;
    token = std::make_shared<bool>(true);
    lateCompletion.Cancel();
    closeFd();
    if (childSource) g_source_remove(childSource);
    childSource = 0;
    if (pid) {
      killGroup();
      // Nobody waits for it any more; let the loop collect it when it has died.
      g_child_watch_add(pid, [](GPid p, gint, gpointer) { g_spawn_close_pid(p); }, nullptr);
      pid = 0;
    }
    running = false;
  }
};

Shell::Shell() : impl_(std::make_unique<Impl>(*this)) {}

Shell::~Shell() { impl_->close(); }

void Shell::Execute(const std::vector<std::string>& args) {
  if (args.empty() || args[0].empty()) throw InvalidArgumentException("Shell.Execute needs a program");
  for (const std::string& a : args) {
    if (a.find('\0') != std::string::npos) throw InvalidArgumentException("a shell argument holds a NUL");
  }
  Impl& d = *impl_;
  d.close();
  d.all.clear();
  d.unread.clear();
  d.timedOut = false;
  d.exitCode = -1;
  if (!d.spawn(args)) {
    d.exitCode = kCannotStart;
    if (ExecuteMode == Mode::Asynchronous) {
      auto alive = d.token;
      d.lateCompletion = CallLater(0, [this, alive] {
        if (*alive) impl_->raise(true);
      });
    }
    return;
  }
  if (ExecuteMode == Mode::Synchronous)
    d.runSynchronously(TimeOut);
  else
    d.startWatching();
}

bool Shell::IsRunning() const { return impl_->running; }
int64_t Shell::ExitCode() const { return impl_->exitCode; }
bool Shell::TimedOut() const { return impl_->timedOut; }
std::string Shell::Result() const { return impl_->all; }

std::string Shell::ReadAll() {
  std::string out;
  out.swap(impl_->unread);
  return out;
}

void Shell::Poll() { impl_->poll(); }
void Shell::Close() { impl_->close(); }

}  // namespace fw
