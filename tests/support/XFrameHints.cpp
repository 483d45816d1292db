/*
 * Reads the window properties that concern a window manager's frame and turns them into plain
 * structs. Each reader goes through readWindow, which opens a connection for that one call, checks
 * that the window exists and lets the given function fill a result made with its defaults. A
 * missing property thus leaves the defaults standing, while a missing window gives no result;
 * FrameSidesOf differs in giving none for both.
 */
#include "tests/support/XFrameHints.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kc_test {

namespace {
// The hint record's fields and bits, as window managers read them.
constexpr unsigned long kHasFunctions = 1, kHasDecorations = 2;
constexpr unsigned long kFuncAll = 1, kFuncResize = 2, kFuncMinimise = 8, kFuncMaximise = 16, kFuncClose = 32;
constexpr unsigned long kDecorAll = 1, kDecorTitle = 8, kDecorMinimise = 32, kDecorMaximise = 64;

// With the "all" bit set the other bits name what is left out; without it, what is in.
bool offered(unsigned long bits, unsigned long bit, unsigned long all) { return (bits & all) ? !(bits & bit) : (bits & bit); }
}  // namespace

namespace {
// What read(display, out) makes of a window still on the display in DISPLAY; none when the
// window is gone. Errors of a window going meanwhile are not fatal.
template <typename T, typename Read>
std::optional<T> readWindow(unsigned long window, Read read) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return std::nullopt;
  // The handler holds for the whole process, and Xlib's default one exits on an error such as
  // BadWindow.
  auto* previous = XSetErrorHandler(+[](Display*, XErrorEvent*) { return 0; });
  std::optional<T> out;
  XWindowAttributes attributes;
  // The result is made only once the attributes could be read, so out stays empty for a window
  // that is gone.
  if (XGetWindowAttributes(d, window, &attributes)) read(d, out.emplace());
  // The reads wait for their replies, so their errors have come in before the earlier handler goes
  // back.
  XSetErrorHandler(previous);
  XCloseDisplay(d);
  return out;
}
}  // namespace

std::optional<FrameRequest> FrameRequestOf(unsigned long window) {
  return readWindow<FrameRequest>(window, [window](Display* d, FrameRequest& out) {
    const Atom hints = XInternAtom(d, "_MOTIF_WM_HINTS", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The first three items are used: flags, functions, decorations. A shorter property is passed
    // over.
    if (XGetWindowProperty(d, window, hints, 0, 5, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count >= 3) {
      const auto* v = reinterpret_cast<const unsigned long*>(data);
      if (v[0] & kHasFunctions) {
        // Functions 1 | 16 offer all but maximise; functions 2 | 32 offer resize and close alone.
        out.resize = offered(v[1], kFuncResize, kFuncAll);
        out.minimise = offered(v[1], kFuncMinimise, kFuncAll);
        out.maximise = offered(v[1], kFuncMaximise, kFuncAll);
        out.close = offered(v[1], kFuncClose, kFuncAll);
      }
      if (v[0] & kHasDecorations) {
        out.titleBar = v[2] != 0 && offered(v[2], kDecorTitle, kDecorAll);
        // A box needs both its function and its decoration, so this narrows what the functions
        // gave above.
        out.minimise = out.minimise && v[2] != 0 && offered(v[2], kDecorMinimise, kDecorAll);
        out.maximise = out.maximise && v[2] != 0 && offered(v[2], kDecorMaximise, kDecorAll);
      }
    }
    if (data) XFree(data);
  });
}

std::optional<SizeLimits> SizeLimitsOf(unsigned long window) {
  return readWindow<SizeLimits>(window, [window](Display* d, SizeLimits& out) {
    XSizeHints hints {};
    long given = 0;
    if (!XGetWMNormalHints(d, window, &hints, &given)) return;
    // A limit counts only when its flag is set; otherwise the struct's default stays.
    if (hints.flags & PMinSize) out.minWidth = hints.min_width, out.minHeight = hints.min_height;
    if (hints.flags & PMaxSize) out.maxWidth = hints.max_width, out.maxHeight = hints.max_height;
  });
}

std::optional<FrameSides> FrameSidesOf(unsigned long window) {
  // Kept outside readWindow's own result, so that a living window without extents gives none and
  // not four zeros.
  std::optional<FrameSides> told;
  readWindow<bool>(window, [&](Display* d, bool&) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 4) {
      // The property's order is left, right, top, bottom, as in FrameSides: 1, 1, 20, 5 means a 20
      // pixel top.
      const auto* v = reinterpret_cast<const unsigned long*>(data);
      told = FrameSides {int(v[0]), int(v[1]), int(v[2]), int(v[3])};
    }
    if (data) XFree(data);
  });
  return told;
}

std::optional<bool> AsksForPosition(unsigned long window) {
  return readWindow<bool>(window, [window](Display* d, bool& out) {
    XSizeHints hints {};
    long given = 0;
    out = XGetWMNormalHints(d, window, &hints, &given) && (hints.flags & (USPosition | PPosition)) != 0;
  });
}

std::string Described(const std::optional<FrameRequest>& request) {
  if (!request) return "nothing: the window is gone";
  auto yes = [](bool b) { return b ? "yes" : "no"; };
  return std::string("title bar ") + yes(request->titleBar) + ", close " + yes(request->close) + ", minimise " +
         yes(request->minimise) + ", maximise " + yes(request->maximise) + ", resize " + yes(request->resize);
}

}  // namespace kc_test
