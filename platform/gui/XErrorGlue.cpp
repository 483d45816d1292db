#include "platform/gui/XErrorGlue.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlibint.h>
#include <gdk/gdkx.h>
#endif

namespace fw::xerror_glue {

#ifdef GDK_WINDOWING_X11
namespace {
// A window of ours that another client destroys (a window manager's forced close) is still
// used until its destruction is read: a request made meanwhile (the layout of a pending
// resize asking for its geometry) fails, and the toolkit ends the program on any failure
// it did not expect, even one that comes in while it waits inside one of its own traps.
// The destruction that follows closes the window.
using WireToError = Bool (*)(Display*, XErrorEvent*, xError*);
WireToError toolkitBadWindow = nullptr, toolkitBadDrawable = nullptr;

Bool onWireError(Display* xdisplay, XErrorEvent* e, xError* wire) {
  GdkDisplay* display = gdk_x11_lookup_xdisplay(xdisplay);
  if (display && gdk_x11_window_lookup_for_display(display, e->resourceid)) return False;  // dropped
  const WireToError next = e->error_code == BadWindow ? toolkitBadWindow : toolkitBadDrawable;
  return next ? next(xdisplay, e, wire) : True;
}
}  // namespace
#endif

void TolerateDestroyedWindows() {
#ifdef GDK_WINDOWING_X11
  static bool done = false;
  if (done) return;
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  done = true;
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  toolkitBadWindow = XESetWireToError(xdisplay, BadWindow, onWireError);
  toolkitBadDrawable = XESetWireToError(xdisplay, BadDrawable, onWireError);
#endif
}

}  // namespace fw::xerror_glue
