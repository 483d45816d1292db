// The window manager's frame round a window, as the manager tells it.
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

#include "platform/gui/Window.h"

namespace fw {

// Reads the border widths the window manager has published on this window from the X server; the
// result stays empty without a realized X11 window or a well-formed answer.
std::optional<Window::FrameSides> Window::FrameExtents() const {
  std::optional<FrameSides> told;
#ifdef GDK_WINDOWING_X11
  GtkWidget* widget = static_cast<GtkWidget*>(Handle());
  GdkWindow* own = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!own || !GDK_IS_X11_WINDOW(own)) return told;
  GdkDisplay* display = gdk_window_get_display(own);
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The X window may already be destroyed; the trap keeps the error that brings from ending the
  // program.
  gdk_x11_display_error_trap_push(display);
  const int read = XGetWindowProperty(x, GDK_WINDOW_XID(own),
                                      gdk_x11_get_xatom_by_name_for_display(display, "_NET_FRAME_EXTENTS"), 0, 4,
                                      False, XA_CARDINAL, &type, &format, &count, &after, &data);
  gdk_x11_display_error_trap_pop_ignored(display);
  if (read == Success && data && type == XA_CARDINAL && format == 32 && count == 4) {
    // Xlib returns format 32 items as longs, eight bytes each on 64-bit Linux, so a 32-bit pointer
    // would misread them.
    const auto* v = reinterpret_cast<const unsigned long*>(data);
    told = FrameSides {int64_t(v[0]), int64_t(v[1]), int64_t(v[2]), int64_t(v[3])};
  }
  if (data) XFree(data);
#endif
  return told;
}

}  // namespace fw
