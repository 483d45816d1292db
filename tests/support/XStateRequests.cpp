#include "tests/support/XStateRequests.h"

#include <X11/Xlib.h>

namespace kc_test {

XStateRequests::XStateRequests() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  display_ = d;
  // Client messages to the root window reach every client that selected the mask they were
  // sent with; the requests go with SubstructureNotify and SubstructureRedirect.
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
}

XStateRequests::~XStateRequests() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

const std::vector<XStateRequests::Request>& XStateRequests::Received() {
  auto* d = static_cast<Display*>(display_);
  if (!d) return received_;
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != ClientMessage || e.xclient.message_type != state || e.xclient.format != 32) continue;
    Request r;
    r.window = e.xclient.window;
    r.action = e.xclient.data.l[0];
    if (char* name = e.xclient.data.l[1] ? XGetAtomName(d, Atom(e.xclient.data.l[1])) : nullptr) {
      r.property = name;
      XFree(name);
    }
    received_.push_back(r);
  }
  return received_;
}

}  // namespace kc_test
