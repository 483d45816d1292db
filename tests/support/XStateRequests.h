#pragma once
// Listens on the X display's root window for the window-state requests that programs send
// to a window manager (_NET_WM_STATE client messages: full screen, maximised ...), as a
// window manager receives them. With no window manager under Xvfb nobody carries them
// out; this shows what was asked.
#include <string>
#include <vector>

namespace kc_test {

class XStateRequests {
public:
  struct Request {
    unsigned long window { 0 };
    long action { -1 };      // 0 remove, 1 add, 2 toggle
    std::string property;    // the first state named, "_NET_WM_STATE_FULLSCREEN" say
  };

  XStateRequests();  // opens the display in DISPLAY; Ok() tells whether that worked
  ~XStateRequests();
  XStateRequests(const XStateRequests&) = delete;
  XStateRequests& operator=(const XStateRequests&) = delete;
  bool Ok() const { return display_ != nullptr; }

  // Every request that arrived since the listening began, oldest first.
  const std::vector<Request>& Received();

private:
  void* display_ { nullptr };
  std::vector<Request> received_;
};

}  // namespace kc_test
