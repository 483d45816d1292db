#include "tests/support/WindowManagerRun.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace kc_test {

namespace {
// The manager's check window named on the root, as it sets it once it manages the display.
bool managed(Display* d) {
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool there = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                        &after, &data) == Success &&
                     data && count == 1;
  if (data) XFree(data);
  return there;
}
}  // namespace

WindowManagerRun::WindowManagerRun() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    failure_ = "no X display";
    return;
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  char name[] = "openbox";
  char* argv[] = {name, nullptr};
  if (posix_spawnp(&pid_, "openbox", &files, nullptr, argv, environ) != 0) {
    pid_ = -1;
    failure_ = "openbox could not be started (it is in deps/debian-packages.txt)";
  }
  posix_spawn_file_actions_destroy(&files);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (pid_ > 0 && !managed(d)) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      failure_ = "openbox ended at once (not installed? it is in deps/debian-packages.txt)";
    } else if (std::chrono::steady_clock::now() > until) {
      failure_ = "openbox did not take the display within 20 s";
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  XCloseDisplay(d);
}

WindowManagerRun::~WindowManagerRun() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

}  // namespace kc_test
