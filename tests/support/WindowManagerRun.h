#pragma once
// A window manager (openbox) on the display in DISPLAY while the object lives, as a
// person's desktop has one (what it reports of a window: XObserver::AllowedActions).
#include <sys/types.h>

#include <string>

namespace kc_test {

class WindowManagerRun {
public:
  WindowManagerRun();  // started, and waited for until it manages the display
  ~WindowManagerRun();  // ended, and waited for
  WindowManagerRun(const WindowManagerRun&) = delete;
  WindowManagerRun& operator=(const WindowManagerRun&) = delete;
  // Empty once it manages the display, else what went wrong.
  const std::string& Failure() const { return failure_; }

private:
  pid_t pid_ { -1 };
  std::string failure_;
};

}  // namespace kc_test
