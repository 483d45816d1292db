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
WireToError toolkitBadWindow = nullptr, toolkitBadPixmap = nullptr, toolkitBadDrawable = nullptr,
            toolkitBadGC = nullptr, toolkitBadPicture = nullptr;
int badPicture = -1;  // the render extension's "bad picture" code on this display

// What was made for the gone window fails too: a pixmap to paint it through is not made
// (its drawable is gone), then the picture on that pixmap, the drawing with the picture and
// freeing both. From the first failure naming a window of ours, or its destruction read,
// until every request made before the window was forgotten has been answered, such
// failures on the program's own resources are dropped as well.
bool tolerating = false;
unsigned long toleratedUntil = 0;  // the first request made after the window was forgotten

WireToError toolkitFor(int code) {
  if (code == BadWindow) return toolkitBadWindow;
  if (code == BadPixmap) return toolkitBadPixmap;
  if (code == BadDrawable) return toolkitBadDrawable;
  if (code == BadGC) return toolkitBadGC;
  return code == badPicture ? toolkitBadPicture : nullptr;
}

bool ownResource(Display* xdisplay, XID id) {
  return id != 0 && (id & ~xdisplay->resource_mask) == xdisplay->resource_base;
}

Bool onWireError(Display* xdisplay, XErrorEvent* e, xError* wire) {
  GdkDisplay* display = gdk_x11_lookup_xdisplay(xdisplay);
  const int code = e->error_code;
  if ((code == BadWindow || code == BadDrawable) && display && gdk_x11_window_lookup_for_display(display, e->resourceid)) {
    // Gone, and its destruction not read yet: the end comes once it is forgotten.
    tolerating = true;
    toleratedUntil = ~0UL;
    return False;  // dropped
  }
  if (tolerating && e->serial >= toleratedUntil) tolerating = false;
  if (tolerating && ownResource(xdisplay, e->resourceid)) return False;
  const WireToError next = toolkitFor(code);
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
  toolkitBadPixmap = XESetWireToError(xdisplay, BadPixmap, onWireError);
  toolkitBadDrawable = XESetWireToError(xdisplay, BadDrawable, onWireError);
  toolkitBadGC = XESetWireToError(xdisplay, BadGC, onWireError);
  int major = 0, firstEvent = 0, firstError = 0;
  if (XQueryExtension(xdisplay, "RENDER", &major, &firstEvent, &firstError)) {
    badPicture = firstError + 1;
    toolkitBadPicture = XESetWireToError(xdisplay, badPicture, onWireError);
  }
#endif
}

void DestroyedWindowForgotten() {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  tolerating = true;
  toleratedUntil = NextRequest(GDK_DISPLAY_XDISPLAY(display));
#endif
}

}  // namespace fw::xerror_glue
