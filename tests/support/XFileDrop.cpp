/*
 * Plays the source side of an XDND drag over an X connection of its own. The constructor makes a
 * 1x1 window that is never mapped; it stands as the drag's source and as owner of the selection.
 * Drop sends enter and position at once, then runs an event loop: the target's status decides
 * between drop and leave, and its selection requests are answered with the URI list. The deadline
 * bounds that loop.
 */
#include "tests/support/XFileDrop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace kc_test {
namespace {
Display* D(void* d) { return static_cast<Display*>(d); }

// With an empty event mask and no propagation the server delivers the event to the client that
// created the window.
void sendMessage(Display* d, Window to, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent e {};
  e.xclient.type = ClientMessage;
  e.xclient.display = d;
  e.xclient.window = to;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0, e.xclient.data.l[1] = l1, e.xclient.data.l[2] = l2, e.xclient.data.l[3] = l3,
  e.xclient.data.l[4] = l4;
  XSendEvent(d, to, False, NoEventMask, &e);
  XFlush(d);
}

std::string uriList(const std::vector<std::string>& paths) {
  std::string out;
  for (const auto& p : paths) out += "file://" + p + "\r\n";
  return out;
}
}  // namespace

XFileDrop::XFileDrop() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  display_ = d;
  source_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XFlush(d);
}

XFileDrop::~XFileDrop() {
  if (!display_) return;
  XDestroyWindow(D(display_), source_);
  XCloseDisplay(D(display_));
}

bool XFileDrop::Drop(unsigned long window, int x, int y, const std::vector<std::string>& paths, int timeoutMs) {
  if (!display_) return false;
  Display* d = D(display_);
  const auto atom = [&](const char* name) { return XInternAtom(d, name, False); };
  const Atom aware = atom("XdndAware"), enter = atom("XdndEnter"), position = atom("XdndPosition"),
             status = atom("XdndStatus"), drop = atom("XdndDrop"), finished = atom("XdndFinished"),
             leave = atom("XdndLeave"), selection = atom("XdndSelection"), copy = atom("XdndActionCopy"),
             uris = atom("text/uri-list"), utf8 = atom("UTF8_STRING"), plain = atom("text/plain");
  // The protocol version the target speaks, from its XdndAware property.
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, window, aware, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
          Success ||
      !data || count < 1) {
    if (data) XFree(data);
    return false;
  }
  // Xlib hands 32-bit items over as longs. The lower of 5 and the target's version is spoken: a
  // target at 4 gets 4 << 24 in the enter message.
  const long version = std::min<long>(5, long(*reinterpret_cast<unsigned long*>(data)));
  XFree(data);
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(d, window, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
  // Ownership comes before the messages, since the target may ask for the list as soon as it hears
  // of the drag.
  XSetSelectionOwner(d, selection, source_, CurrentTime);
  sendMessage(d, window, enter, long(source_), version << 24, long(uris), alsoAsText ? long(utf8) : None,
              alsoAsText ? long(plain) : None);
  // The position is in root coordinates, x in the high half: (300, 200) is sent as 300 << 16 | 200
  // = 19661000.
  sendMessage(d, window, position, long(source_), 0, long(rootX) << 16 | rootY, CurrentTime, long(copy));

  const std::string list = uriList(paths);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // Without alsoAsText the text counts as taken from the start, so the list alone ends the wait.
  bool dropped = false, tookList = false, tookText = !alsoAsText;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!XPending(d)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == ClientMessage && Atom(e.xclient.message_type) == status && !dropped) {
      // Bit 0 of the status is the target's consent; once the drop is sent, later status messages
      // are passed over.
      if (!(e.xclient.data.l[1] & 1)) {
        sendMessage(d, window, leave, long(source_), 0, 0, 0, 0);
        return false;  // the target will not take it here
      }
      sendMessage(d, window, drop, long(source_), 0, CurrentTime, 0, 0);
      dropped = true;
    } else if (e.type == SelectionRequest) {
      const XSelectionRequestEvent& r = e.xselectionrequest;
      XEvent reply {};
      reply.xselection.type = SelectionNotify;
      reply.xselection.display = d;
      reply.xselection.requestor = r.requestor;
      reply.xselection.selection = r.selection;
      reply.xselection.target = r.target;
      reply.xselection.time = r.time;
      // None tells the requestor it was refused, and stays for a type that was not offered.
      reply.xselection.property = None;
      const bool asText = alsoAsText && (r.target == utf8 || r.target == plain);
      if (r.target == uris || asText) {
        // An old-style requestor names no property; the target atom then serves as its name.
        const Atom into = r.property != None ? r.property : r.target;
        XChangeProperty(d, r.requestor, into, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
        reply.xselection.property = into;
      }
      XSendEvent(d, r.requestor, False, NoEventMask, &reply);
      XFlush(d);
      tookList = tookList || r.target == uris;
      tookText = tookText || asText;
      // The target works on the drop now, and may hold its finish back behind a dialog of
      // its own: what it took is what counts.
      if (tookList && tookText) return true;
    } else if (e.type == ClientMessage && Atom(e.xclient.message_type) == finished) {
      return true;
    }
  }
  return false;
}

}  // namespace kc_test
