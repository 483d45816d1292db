#pragma once
// A window manager (openbox) on the display in DISPLAY while the object lives, as a
// person's desktop has one (what it reports of a window: XObserver::AllowedActions).
#include <sys/types.h>

#include <optional>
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

// For a test run both with a window manager and without: one started into wm when wanted.
// Empty once it manages the display (or none was wanted), else what went wrong.
inline std::string StartWindowManagerIf(bool wanted, std::optional<WindowManagerRun>& wm) {
  if (!wanted) return "";
  wm.emplace();
  return wm->Failure();
}

}  // namespace kc_test
