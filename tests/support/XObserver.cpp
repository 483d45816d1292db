/*
 * Finds, reads and drives the windows of other processes over an X connection of its own: windows
 * are looked up by pid, title or type, their pixels and properties read, and pointer and keys
 * faked through XTest. Without a display the methods answer false, empty, none or 0. The error
 * handler and the list of open connections are shared by all observers of the process. To hear of
 * a remapping or a withdrawal, the matching Watch method has to be called before it happens, as
 * the events then queue on this connection until a later call takes them out.
 */
#include "tests/support/XObserver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <thread>
#include <vector>

namespace kc_test {

namespace {

Display* D(void* d) { return static_cast<Display*>(d); }

// A window that vanishes while it is read raises BadWindow on an observer's own connection;
// the observer then answers as for a window that is gone instead of ending the test
// program. The handler is the process's: a failure on any other connection (the toolkit's,
// in a test that shows windows of its own) goes on to the handler that was there before.
std::vector<Display*>& observerDisplays() {
  static std::vector<Display*> displays;
  return displays;
}
// The handler that stood before IgnoreOwnErrors. Null while none is kept, which XSetErrorHandler
// takes as Xlib's default.
XErrorHandler passedOn = nullptr;

// Connections are told apart by their Display pointer, so an observer's has to be in the list
// while its errors can arrive.
int IgnoreOwnErrors(Display* d, XErrorEvent* e) {
  const auto& own = observerDisplays();
  if (std::find(own.begin(), own.end(), d) != own.end()) return 0;
  return passedOn ? passedOn(d, e) : 0;
}

// One key down and up, with the modifiers held around it.
bool tap(Display* d, KeySym sym, bool shift, bool control) {
  const KeyCode code = XKeysymToKeycode(d, sym);
  // Code 0 means that no key gives the symbol; nothing has been sent by then.
  if (code == 0) return false;
  const KeyCode shiftCode = XKeysymToKeycode(d, XK_Shift_L), controlCode = XKeysymToKeycode(d, XK_Control_L);
  // Modifiers go down before the key and up after it, in reverse order, so that none is left held
  // for the next key.
  if (control) XTestFakeKeyEvent(d, controlCode, True, 0);
  if (shift) XTestFakeKeyEvent(d, shiftCode, True, 0);
  XTestFakeKeyEvent(d, code, True, 0);
  XTestFakeKeyEvent(d, code, False, 0);
  if (shift) XTestFakeKeyEvent(d, shiftCode, False, 0);
  if (control) XTestFakeKeyEvent(d, controlCode, False, 0);
  XFlush(d);
  return true;
}

bool hasXTest(Display* d) {
  int event = 0, error = 0, major = 0, minor = 0;
  return XTestQueryExtension(d, &event, &error, &major, &minor) != 0;
}

// A request about the window to the window manager, as a client message to the root.
bool askWindowManager(Display* d, Window w, const char* type, std::initializer_list<long> values) {
  XEvent e {};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, type, False);
  e.xclient.format = 32;
  int i = 0;
  // The message holds five longs at most; those not given stay 0 from the initialiser.
  for (long v : values) e.xclient.data.l[i++] = v;
  // Window managers listen on the root with these masks. The result says that the request went
  // out, not that the manager followed it.
  const bool sent = XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e) != 0;
  XSync(d, False);
  return sent;
}

}  // namespace

// Compares only the area that lies in both images; what is outside either counts as no difference.
// With x = -5, w = 20 and widths of 100 and 10, columns 0 to 9 are compared.
int64_t XObserver::Image::Differences(const Image& other, int x, int y, int w, int h) const {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min({x + w, width, other.width}), y1 = std::min({y + h, height, other.height});
  int64_t n = 0;
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) n += At(xx, yy) != other.At(xx, yy);
  return n;
}

bool XObserver::Image::Uniform(int x, int y, int w, int h) const {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
  // An area wholly outside the image has no pixel that could differ, and there is no first pixel
  // to read.
  if (x0 >= x1 || y0 >= y1) return true;
  const uint32_t first = At(x0, y0);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx)
      if (At(xx, yy) != first) return false;
  return true;
}

bool XObserver::Image::WritePPM(const std::string& path) const {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  for (uint32_t p : pixels) {
    // A pixel is 0xRRGGBB, written red first: 0x336699 gives the bytes 33 66 99 in hex.
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                  static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, f);
  }
  // Closing writes out what is still buffered, so a full disk may show only here.
  return std::fclose(f) == 0;
}

XObserver::XObserver() {
  display_ = XOpenDisplay(nullptr);
  if (!display_) return;
  observerDisplays().push_back(D(display_));
  const XErrorHandler before = XSetErrorHandler(IgnoreOwnErrors);
  // A second observer finds our own handler in place; kept in passedOn, it would call itself
  // without end.
  if (before != IgnoreOwnErrors) passedOn = before;
}

XObserver::~XObserver() {
  if (!display_) return;
  auto& own = observerDisplays();
  own.erase(std::remove(own.begin(), own.end(), D(display_)), own.end());
  XCloseDisplay(D(display_));
  // Other observers still rely on the handler, so it stays until the last one goes.
  if (!own.empty()) return;
  // The last observer gone, the handler before ours goes back. An observer made before the
  // toolkit opened its display saw Xlib's own, which exits on any error; the toolkit's,
  // set over ours since, stays.
  const XErrorHandler current = XSetErrorHandler(passedOn);
  if (current != IgnoreOwnErrors) XSetErrorHandler(current);
  passedOn = nullptr;
}

// Goes depth first, a window before its children, and on below a match, so nested windows with the
// same pid are all listed.
void XObserver::walk(WindowId w, unsigned long pidAtom, pid_t pid, std::vector<WindowId>& out) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(D(display_), w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    // The value arrives as an unsigned long even where that has 64 bits, and has to be read as
    // one.
    if (type == XA_CARDINAL && format == 32 && count == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
      out.push_back(w);
    XFree(data);
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  // A window that went meanwhile ends its own branch only; the rest of the walk goes on.
  if (!XQueryTree(D(display_), w, &root, &parent, &children, &n)) return;
  // Copied so that Xlib's list is freed before the recursion; with no children the copy is empty.
  std::vector<Window> kids(children, children + n);
  if (children) XFree(children);
  for (Window c : kids) walk(c, pidAtom, pid, out);
}

std::vector<XObserver::WindowId> XObserver::WindowsOf(pid_t pid) {
  std::vector<WindowId> out;
  if (!display_) return out;
  // Requests sent earlier on this connection are handled before the tree is read.
  XSync(D(display_), False);
  walk(DefaultRootWindow(D(display_)), XInternAtom(D(display_), "_NET_WM_PID", False), pid, out);
  return out;
}

std::vector<XObserver::WindowId> XObserver::MappedMenus() {
  return mappedOverrideRedirect({"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_POPUP_MENU"});
}

std::vector<XObserver::WindowId> XObserver::MappedTips() {
  return mappedOverrideRedirect({"_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_NOTIFICATION"});
}

// Looks only at the root's direct children: a window manager leaves override-redirect windows
// unframed, so top-level menus and tips stay there.
std::vector<XObserver::WindowId> XObserver::mappedOverrideRedirect(const std::vector<const char*>& typeNames) {
  std::vector<WindowId> out;
  if (!display_) return out;
  XSync(D(display_), False);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(D(display_), DefaultRootWindow(D(display_)), &root, &parent, &children, &n)) return out;
  std::vector<Window> top(children, children + n);
  if (children) XFree(children);
  std::vector<Atom> wanted;
  for (const char* name : typeNames) wanted.push_back(XInternAtom(D(display_), name, False));
  for (Window w : top) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(D(display_), w, &a) || !a.override_redirect || a.map_state != IsViewable) continue;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool typed = false;
    // A window may name several types in its order of preference; up to 8 are read and one match
    // is enough.
    if (XGetWindowProperty(D(display_), w, XInternAtom(D(display_), "_NET_WM_WINDOW_TYPE", False), 0, 8, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
      const Atom* types = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < count; ++i)
        typed = typed || std::find(wanted.begin(), wanted.end(), types[i]) != wanted.end();
      XFree(data);
    }
    if (typed) out.push_back(w);
  }
  return out;
}

// Gives the first match in the order of the walk. Only windows that carry the pid property
// themselves are found, so a manager's frame round them is not.
std::optional<XObserver::WindowId> XObserver::MappedWindowTitled(pid_t pid, const std::string& title) {
  for (WindowId w : WindowsOf(pid))
    if (IsMapped(w) && Title(w) == title) return w;
  return std::nullopt;
}

std::optional<XObserver::WindowId> XObserver::MappedWindowTitleStarting(pid_t pid, const std::string& prefix) {
  // rfind from position 0 matches at the start alone; an empty prefix takes the first mapped
  // window.
  for (WindowId w : WindowsOf(pid))
    if (IsMapped(w) && Title(w).rfind(prefix, 0) == 0) return w;
  return std::nullopt;
}

// A null typeName accepts any type. The length counts units of 4 bytes, so 4096 reads up to 16384
// bytes; a property of another type or format gives empty text. The caller has checked display_.
std::string XObserver::textProperty(WindowId w, const char* name, const char* typeName) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom want = typeName ? XInternAtom(D(display_), typeName, False) : AnyPropertyType;
  if (XGetWindowProperty(D(display_), w, XInternAtom(D(display_), name, False), 0, 4096, False, want, &type, &format,
                         &count, &after, &data) != Success ||
      !data)
    return {};
  std::string text;
  if (format == 8) text.assign(reinterpret_cast<const char*>(data), count);
  XFree(data);
  return text;
}

std::string XObserver::Title(WindowId w) {
  if (!display_) return {};
  std::string t = textProperty(w, "_NET_WM_NAME", "UTF8_STRING");
  // Windows that set only the older property are still found by their title.
  if (t.empty()) t = textProperty(w, "WM_NAME", nullptr);
  return t;
}

std::string XObserver::WindowClass(WindowId w) {
  if (!display_) return {};
  const std::string both = textProperty(w, "WM_CLASS", nullptr);  // instance NUL class NUL
  // For app NUL App NUL the cut is 3, the rest is App NUL, and its closing NUL is taken off.
  const size_t cut = both.find('\0');
  if (cut == std::string::npos) return both;
  std::string cls = both.substr(cut + 1);
  if (!cls.empty() && cls.back() == '\0') cls.pop_back();
  return cls;
}

std::optional<XObserver::WindowId> XObserver::TransientFor(WindowId w) {
  if (!display_) return std::nullopt;
  Window owner = 0;
  if (!XGetTransientForHint(D(display_), w, &owner) || !owner) return std::nullopt;
  return WindowId(owner);
}

bool XObserver::IsMapped(WindowId w) {
  if (!display_) return false;
  XWindowAttributes a;
  if (!XGetWindowAttributes(D(display_), w, &a)) return false;
  // Viewable means that the window and its ancestors are all mapped, so one inside an unmapped
  // parent counts as not mapped.
  return a.map_state == IsViewable;
}

bool XObserver::IsPopup(WindowId w) {
  if (!display_) return false;
  XWindowAttributes a;
  return XGetWindowAttributes(D(display_), w, &a) && a.override_redirect;
}

std::optional<XObserver::Image> XObserver::Grab(WindowId w) {
  if (!display_) return std::nullopt;
  XWindowAttributes a;
  if (!XGetWindowAttributes(D(display_), w, &a) || a.map_state != IsViewable || a.width <= 0 || a.height <= 0)
    return std::nullopt;
  // The server gives no pixels of a window for what lies past the screen's edge: a window
  // larger than the screen is grabbed to the right and bottom edges, its origin kept.
  Display* d = D(display_);
  ::Window child = 0;
  int sx = 0, sy = 0;
  if (XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &sx, &sy, &child) && sx >= 0 && sy >= 0) {
    // A 500 pixel wide window at x 1000 of a 1280 pixel screen is grabbed 280 pixels wide.
    a.width = std::min(a.width, DisplayWidth(d, DefaultScreen(d)) - sx);
    a.height = std::min(a.height, DisplayHeight(d, DefaultScreen(d)) - sy);
    if (a.width <= 0 || a.height <= 0) return std::nullopt;
  }
  // The window may still go or move after the checks; the error is then swallowed by
  // IgnoreOwnErrors and the image comes back null.
  XImage* img = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (!img) return std::nullopt;
  Image out;
  out.width = a.width;
  out.height = a.height;
  // Rows follow each other without padding, pixel (x, y) at y * width + x, with the bits above the
  // 24 of colour masked off so that they cannot count as a difference.
  out.pixels.resize(static_cast<size_t>(a.width) * a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) out.pixels[static_cast<size_t>(y) * a.width + x] = XGetPixel(img, x, y) & 0xFFFFFF;
  XDestroyImage(img);
  return out;
}

// Asks as a window manager's close box does, and the program decides what comes of it. True means
// the message was sent, not that the window closed.
bool XObserver::SendDelete(WindowId w) {
  if (!display_) return false;
  XEvent e;
  std::memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(D(display_), "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(D(display_), "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(D(display_), w, False, NoEventMask, &e) != 0;
  XFlush(D(display_));
  return sent;
}

// Takes the window away without asking its program. True also for a window already gone, as the
// error is swallowed.
bool XObserver::Destroy(WindowId w) {
  if (!display_) return false;
  XDestroyWindow(D(display_), w);
  XSync(D(display_), False);
  return true;
}

bool XObserver::MoveTo(WindowId w, int x, int y) {
  if (!display_) return false;
  Display* d = D(display_);
  int rx = 0, ry = 0;
  ::Window child = 0;
  if (!XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child)) return false;
  // XTest moves in root coordinates; screen -1 stands for the one the pointer is on.
  XTestFakeMotionEvent(d, -1, rx, ry, 0);
  XFlush(d);
  return true;
}

bool XObserver::ParkPointer() {
  if (!display_) return false;
  Display* d = D(display_);
  const int screen = DefaultScreen(d);
  // The last pixel is one less than the size: 1279, 1023 on a 1280 x 1024 screen.
  XTestFakeMotionEvent(d, screen, DisplayWidth(d, screen) - 1, DisplayHeight(d, screen) - 1, 0);
  XSync(d, False);
  return true;
}

// The move goes out first on the same connection, so the server handles it before the press. The
// press lands on whatever window is on top at that point, which need not be w.
bool XObserver::clickWith(unsigned button, WindowId w, int x, int y) {
  if (!MoveTo(w, x, y)) return false;
  Display* d = D(display_);
  XTestFakeButtonEvent(d, button, True, 0);
  XTestFakeButtonEvent(d, button, False, 0);
  XFlush(d);
  return true;
}

bool XObserver::Click(WindowId w, int x, int y) { return clickWith(1, w, x, y); }
bool XObserver::RightClick(WindowId w, int x, int y) { return clickWith(3, w, x, y); }

// Acts where the pointer stands: a drag is Button(true), one or more MoveTo calls, then
// Button(false).
bool XObserver::Button(bool down) {
  if (!display_) return false;
  Display* d = D(display_);
  XTestFakeButtonEvent(d, 1, down ? True : False, 0);
  XFlush(d);
  return true;
}

// The place is that of the window's inner origin on the root and the size leaves out its border.
// The outputs count only when the answer is true.
bool XObserver::ScreenRect(WindowId w, int& x, int& y, int& width, int& height) {
  if (!display_) return false;
  Display* d = D(display_);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return false;
  ::Window child = 0;
  if (!XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child)) return false;
  width = a.width;
  height = a.height;
  return true;
}

bool XObserver::ScreenSize(int& width, int& height) {
  if (!display_) return false;
  Display* d = D(display_);
  width = DisplayWidth(d, DefaultScreen(d));
  height = DisplayHeight(d, DefaultScreen(d));
  return true;
}

bool XObserver::ToScreen(WindowId w, int x, int y, int& sx, int& sy) {
  if (!display_) return false;
  ::Window child = 0;
  return XTranslateCoordinates(D(display_), w, DefaultRootWindow(D(display_)), x, y, &sx, &sy, &child);
}

// True says that the request was made. A window not viewable cannot take the focus, and that error
// is swallowed, so HasFocus is what tells the outcome.
bool XObserver::Focus(WindowId w) {
  if (!display_) return false;
  XRaiseWindow(D(display_), w);
  XSetInputFocus(D(display_), w, RevertToParent, CurrentTime);
  XSync(D(display_), False);
  return true;
}

bool XObserver::HasFocus(WindowId w) {
  if (!display_) return false;
  Display* d = D(display_);
  ::Window focus = 0;
  int revert = 0;
  // The answer may be None or PointerRoot, which are no windows and cannot be climbed from.
  XGetInputFocus(d, &focus, &revert);
  // Up from the focused window to the root: the focus may sit on a window inside w.
  for (::Window at = focus; at != 0 && at != PointerRoot;) {
    if (at == w) return true;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, at, &root, &parent, &children, &n)) return false;
    if (children) XFree(children);
    // The root itself was compared with w above, so the climb ends here without a match.
    if (at == root) return false;
    at = parent;
  }
  return false;
}

// The focus may be taken away again right after it is given, so it has to hold at each look, 50 ms
// apart, for holdMs; once lost, it is asked for anew. The time limit is checked between tries
// only, so a last try can run past it by up to about holdMs.
bool XObserver::FocusSteadily(WindowId w, int timeoutMs, int holdMs) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < end) {
    if (!IsMapped(w) || !Focus(w)) return false;
    const auto held = Clock::now() + std::chrono::milliseconds(holdMs);
    bool kept = true;
    while (kept && Clock::now() < held) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      kept = HasFocus(w);
    }
    if (kept) return true;
  }
  return false;
}

bool XObserver::Raise(WindowId w) {
  if (!display_) return false;
  XRaiseWindow(D(display_), w);
  XSync(D(display_), False);
  return true;
}

// With a window manager running, the request for a framed window goes to the manager, which may
// change or refuse it; XSync does not wait for that.
bool XObserver::Move(WindowId w, int x, int y) {
  if (!display_) return false;
  XMoveWindow(D(display_), w, x, y);
  XSync(D(display_), False);
  return true;
}

bool XObserver::Resize(WindowId w, int width, int height) {
  // X has no windows of size 0, and a negative number would turn into a huge unsigned one.
  if (!display_ || width < 1 || height < 1) return false;
  XResizeWindow(D(display_), w, unsigned(width), unsigned(height));
  XSync(D(display_), False);
  return true;
}

bool XObserver::TypeText(const std::string& text) {
  if (!display_ || !hasXTest(D(display_))) return false;
  for (char c : text) {
    // Only printable ASCII can be typed. Characters before a refused one have already gone out, so
    // false may leave part of the text typed.
    if (c < 32 || c > 126) return false;
    const KeySym sym = static_cast<KeySym>(static_cast<unsigned char>(c));  // Latin-1 keysyms are the characters
    const KeyCode code = XKeysymToKeycode(D(display_), sym);
    if (code == 0) return false;
    // Shift when the key's unshifted symbol is another one ('A' on the key of 'a').
    const bool shift = XkbKeycodeToKeysym(D(display_), code, 0, 0) != sym;
    if (!tap(D(display_), sym, shift, false)) return false;
  }
  return true;
}

bool XObserver::PressKey(const std::string& keysymName, bool control, bool shift) {
  if (!display_ || !hasXTest(D(display_))) return false;
  // Names are those of the keysym header without XK_, such as Return or F5; an unknown one sends
  // nothing.
  const KeySym sym = XStringToKeysym(keysymName.c_str());
  return sym != NoSymbol && tap(D(display_), sym, shift, control);
}

// A selection's content stays with its owner, who is asked to convert it to UTF-8 and store it on
// a window made here. None when there is no owner, no answer in time or a refusal. The owner has
// to handle events during the wait, so one run by the calling thread cannot answer.
std::optional<std::string> XObserver::ClipboardText(int timeoutMs, const char* selection) {
  if (!display_) return std::nullopt;
  Display* d = D(display_);
  const Atom clipboard = XInternAtom(d, selection, False), utf8 = XInternAtom(d, "UTF8_STRING", False),
             into = XInternAtom(d, "KC_TEST_PASTE", False);
  if (XGetSelectionOwner(d, clipboard) == None) return std::nullopt;
  const ::Window own = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XConvertSelection(d, clipboard, utf8, into, own, CurrentTime);
  XFlush(d);
  std::optional<std::string> out;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  XEvent e;
  bool answered = false;
  while (!answered && std::chrono::steady_clock::now() < until) {
    // Takes only this window's answer from the queue and leaves the events that the Watch methods
    // asked for.
    if (XCheckTypedWindowEvent(d, own, SelectionNotify, &e)) answered = true;
    else std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // An owner that cannot convert answers with the property None.
  if (answered && e.xselection.property == into) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads up to 1 << 20 units of 4 bytes, that is 4 MiB.
    if (XGetWindowProperty(d, own, into, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 8)
      out = std::string(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
  }
  XDestroyWindow(d, own);
  XFlush(d);
  return out;
}

// None means that the property could not be read, as when no manager has set it; an empty list
// means that it is set and allows nothing.
std::optional<std::vector<std::string>> XObserver::AllowedActions(WindowId w) {
  if (!display_) return std::nullopt;
  Display* d = D(display_);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<std::vector<std::string>> out;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_ALLOWED_ACTIONS", False), 0, 64, False, XA_ATOM, &type, &format,
                         &count, &after, &data) == Success &&
      data && type == XA_ATOM) {
    out.emplace();
    const std::string prefix = "_NET_WM_ACTION_";
    for (unsigned long i = 0; i < count; ++i)
      if (char* n = XGetAtomName(d, reinterpret_cast<Atom*>(data)[i])) {
        const std::string action = n;
        XFree(n);
        // _NET_WM_ACTION_RESIZE becomes RESIZE; a name without the prefix is kept whole.
        out->push_back(action.rfind(prefix, 0) == 0 ? action.substr(prefix.size()) : action);
      }
  }
  if (data) XFree(data);
  return out;
}

bool XObserver::AskToMinimise(WindowId w) {
  return display_ && askWindowManager(D(display_), w, "WM_CHANGE_STATE", {IconicState});
}

bool XObserver::AskToMaximise(WindowId w, bool on) {
  if (!display_) return false;
  Display* d = D(display_);
  // Added or removed, both directions, as a user's act through a pager or task bar.
  return askWindowManager(d, w, "_NET_WM_STATE",
                          {on ? 1L : 0L, long(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                           long(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), 2L});
}

// Has to come before the unmap that CameBackAfterUnmap is to see. After the XSync the server
// reports to this connection from here on.
bool XObserver::WatchMapping(WindowId w) {
  if (!display_) return false;
  XSelectInput(D(display_), w, StructureNotifyMask);
  XSync(D(display_), False);
  return true;
}

bool XObserver::WatchWithdrawals() {
  if (!display_) return false;
  Display* d = D(display_);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, DefaultRootWindow(d), &a)) return false;
  // Selecting replaces this connection's earlier mask on the window, so what it already listens
  // for is added in.
  XSelectInput(d, DefaultRootWindow(d), a.your_event_mask | SubstructureNotifyMask);
  XSync(d, False);
  return true;
}

int XObserver::WithdrawalsOf(WindowId w) {
  if (!display_) return 0;
  Display* d = D(display_);
  XSync(d, False);
  XEvent e;
  // A client that withdraws a window sends the root a made-up UnmapNotify, as ICCCM asks; real
  // ones, also seen when a window is only iconified or reframed, have send_event unset and are
  // dropped. The queue is emptied for all windows into withdrawn_, so the count is a total over
  // all calls, not what is new since the last.
  while (XCheckWindowEvent(d, DefaultRootWindow(d), SubstructureNotifyMask, &e))
    if (e.type == UnmapNotify && e.xunmap.send_event) withdrawn_.push_back(e.xunmap.window);
  return int(std::count(withdrawn_.begin(), withdrawn_.end(), w));
}

// Relies on WatchMapping for w. A map counts only after an unmap seen in the same call, so a first
// showing is no return; events queued before the call count too.
bool XObserver::CameBackAfterUnmap(WindowId w, int timeoutMs) {
  if (!display_) return false;
  Display* d = D(display_);
  bool unmapped = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < until) {
    // The round trip also brings events already sent by the server into the queue read below.
    XSync(d, False);
    XEvent e;
    while (XCheckWindowEvent(d, w, StructureNotifyMask, &e)) {
      if (e.type == UnmapNotify) unmapped = true;
      else if (e.type == MapNotify && unmapped) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace kc_test
