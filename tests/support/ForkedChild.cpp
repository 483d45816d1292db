#include "tests/support/ForkedChild.h"

#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

// Last: the X headers define names (None, Status) that the test framework's headers use.
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

namespace kc_test {
namespace {

void WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;  // the parent stopped reading: the status still tells it
    done += size_t(n);
  }
}

// Takes every check of the copy in place of the test framework's reporter (also one a test
// had put in place of it) and sends each failed one to the parent at once, as one line: a
// kill that follows loses nothing already reported.
testing::TestPartResultArray& unused() {
  static testing::TestPartResultArray results;
  return results;
}
class SendFailures : public testing::ScopedFakeTestPartResultReporter {
public:
  SendFailures(InterceptMode mode, int fd) : ScopedFakeTestPartResultReporter(mode, &unused()), fd_(fd) {}
  void ReportTestPartResult(const testing::TestPartResult& r) override {
    if (!r.failed()) return;
    failed = true;
    WriteAll(fd_, std::string(r.file_name() ? r.file_name() : "?") + ":" + std::to_string(r.line_number()) + ": " +
                      r.summary() + "\n");
  }
  bool failed = false;

private:
  int fd_;
};

void LeaveTheDisplay() {
  GdkDisplay* display = gdk_display_get_default();
  if (display && GDK_IS_X11_DISPLAY(display)) {
    const int fd = ConnectionNumber(gdk_x11_display_get_xdisplay(display));
    int quiet[2];
    if (fd >= 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, quiet) == 0) {
      ::dup2(quiet[0], fd);  // the other end stays open: a write there neither fails nor reaches anyone
      ::close(quiet[0]);
    }
  }
  gdk_display_manager_set_default_display(gdk_display_manager_get(), nullptr);
}

}  // namespace

ForkedChild::ForkedChild(const std::function<void()>& body) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe for the forked child: errno " << errno;
    return;
  }
  fflush(nullptr);  // what is buffered is written once, by the parent
  pid_ = ::fork();
  if (pid_ < 0) {
    ADD_FAILURE() << "fork failed: errno " << errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  if (pid_ == 0) {
    ::close(fds[0]);
    // This thread's checks go to its own reporter, other threads' to the global one.
    SendFailures checks(SendFailures::INTERCEPT_ONLY_CURRENT_THREAD, fds[1]);
    SendFailures otherThreads(SendFailures::INTERCEPT_ALL_THREADS, fds[1]);
    bool threw = false;
    try {
      LeaveTheDisplay();
      body();
    } catch (const std::exception& e) {
      threw = true;
      WriteAll(fds[1], std::string("exception in the forked child: ") + e.what() + "\n");
    } catch (...) {
      threw = true;
      WriteAll(fds[1], "unknown exception in the forked child\n");
    }
    ::_exit(threw || checks.failed || otherThreads.failed ? 1 : 0);
  }
  ::close(fds[1]);
  failures_ = fds[0];
}

ForkedChild::~ForkedChild() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {}
  }
  if (failures_ >= 0) ::close(failures_);
}

void ForkedChild::Kill() {
  if (pid_ <= 0) return;
  killed_ = true;
  ::kill(pid_, SIGKILL);
}

bool ForkedChild::Wait() {
  if (pid_ <= 0) return false;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
  const pid_t pid = pid_;
  pid_ = -1;
  // Read without waiting: a process the copy started may still hold the write end.
  ::fcntl(failures_, F_SETFL, O_NONBLOCK);
  std::string reports;
  char buf[4096];
  for (ssize_t n; (n = ::read(failures_, buf, sizeof buf)) > 0;) reports.append(buf, size_t(n));
  ::close(failures_);
  failures_ = -1;
  bool clean = true;
  if (!reports.empty()) {
    ADD_FAILURE() << "the forked child " << pid << " reported:\n" << reports;
    clean = false;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && reports.empty()) {
    ADD_FAILURE() << "the forked child " << pid << " ended with status " << WEXITSTATUS(status);
    clean = false;
  } else if (WIFSIGNALED(status) && !(killed_ && WTERMSIG(status) == SIGKILL)) {
    ADD_FAILURE() << "the forked child " << pid << " ended by signal " << WTERMSIG(status);
    clean = false;
  }
  return clean;
}

}  // namespace kc_test
