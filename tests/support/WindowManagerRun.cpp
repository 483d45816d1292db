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
// The window holds the property (of any type).
bool holds(Display* d, Window w, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool there = XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1, False, AnyPropertyType, &type, &format,
                                        &count, &after, &data) == Success &&
                     type != None;
  if (data) XFree(data);
  return there;
}
// The manager's check window named on the root, as it sets it as it takes the display.
bool managed(Display* d) { return holds(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK"); }

// Something new on the root for the manager to wake on: openbox notes what comes while it is
// busy (a window mapped, a signal) and handles it only as its next event comes.
void nudge(Display* d, long& turn) {
  ++turn;
  XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_KC_TEST_WM_NUDGE", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&turn), 1);
  XFlush(d);
}
void forgetNudges(Display* d) { XDeleteProperty(d, DefaultRootWindow(d), XInternAtom(d, "_KC_TEST_WM_NUDGE", False)); }

// openbox names its check window before it has finished starting, and what reaches it
// meanwhile (a window mapped then) it reads in but handles only once something more comes;
// a window mapped in that time stays unframed. A window of our own is mapped, and the root
// touched at each look so that the manager has something new to wake on, until it has framed
// that window: from then on it handles what comes as it comes. Empty once it has, else what
// went wrong.
std::string waitUntilItFrames(Display* d, std::chrono::steady_clock::time_point until) {
  const Window root = DefaultRootWindow(d);
  const Window probe = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  XMapWindow(d, probe);
  std::string failure;
  long turn = 0;
  while (!holds(d, probe, "WM_STATE")) {
    if (std::chrono::steady_clock::now() > until) {
      failure = "openbox did not frame a window within 20 s";
      break;
    }
    nudge(d, turn);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  forgetNudges(d);
  XDestroyWindow(d, probe);
  XSync(d, False);
  return failure;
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
  if (failure_.empty()) failure_ = waitUntilItFrames(d, until);
  XCloseDisplay(d);
}

WindowManagerRun::~WindowManagerRun() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // A signal that comes just as openbox goes to sleep for its next event waits for that
  // event: the root is touched until it has ended, and it is killed if it does not.
  Display* d = XOpenDisplay(nullptr);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  long turn = 0;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) != pid_) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    if (d) nudge(d, turn);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (d) {
    forgetNudges(d);
    XCloseDisplay(d);
  }
}

}  // namespace kc_test
