/*
 * Sends synthetic pointer and key events through XTest over its own display connection, and reads
 * cursor changes through XFixes. The connection stays null when the display cannot be opened or
 * lacks XTest, and the calls then do nothing or report failure. Points in a window are turned into
 * root coordinates before the pointer moves, and Click and Drag are built from MoveTo, Press and
 * Release with pauses between them. Key calls look up their code in bound_ first, which BindKey
 * fills and the destructor undoes.
 */
#include "tests/support/XPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

namespace kc_test {

namespace {
Display* dpy(void* d) { return static_cast<Display*>(d); }
void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
}  // namespace

XPointer::XPointer() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
    XCloseDisplay(d);
    return;
  }
  display_ = d;
}

XPointer::~XPointer() {
  if (!display_) return;
  Display* d = dpy(display_);
  // The keymap belongs to the X server and outlives this connection, so each code BindKey took is
  // emptied again here; the sync makes sure the server has handled that before the close.
  for (const auto& [sym, code] : bound_) {
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(d, code, 1, &none, 1);
  }
  XSync(d, False);
  XCloseDisplay(d);
}

bool XPointer::BindKey(unsigned long keysym) {
  if (!display_) return false;
  Display* d = dpy(display_);
  int low = 0, high = 0, per = 0;
  XDisplayKeycodes(d, &low, &high);
  // The map holds per symbols for each code, starting at low: with low 8 and per 7, code 10 owns
  // entries 14 to 20. A code counts as free only when all its entries are NoSymbol.
  KeySym* map = XGetKeyboardMapping(d, KeyCode(low), high - low + 1, &per);
  if (!map) return false;
  int spare = 0;
  for (int code = high; code >= low && !spare; --code) {
    bool empty = true;
    for (int i = 0; i < per; ++i) empty = empty && map[(code - low) * per + i] == NoSymbol;
    const bool taken = std::any_of(bound_.begin(), bound_.end(), [&](const auto& b) { return b.second == code; });
    if (empty && !taken) spare = code;
  }
  XFree(map);
  if (!spare) return false;
  KeySym sym = keysym;
  XChangeKeyboardMapping(d, spare, 1, &sym, 1);
  XSync(d, False);
  bound_.emplace_back(keysym, static_cast<unsigned char>(spare));
  return true;
}

// Bound keys come first because XKeysymToKeycode answers from Xlib's cached keymap, which may not
// show a new binding yet. A result of 0 means no key has the symbol, and callers then send
// nothing.
unsigned char XPointer::codeOf(unsigned long keysym) {
  for (const auto& [sym, code] : bound_)
    if (sym == keysym) return code;
  return XKeysymToKeycode(dpy(display_), keysym);
}

bool XPointer::MoveTo(unsigned long window, int x, int y) {
  if (!display_) return false;
  Display* d = dpy(display_);
  int rx = 0, ry = 0;
  Window child = 0;
  if (!XTranslateCoordinates(d, window, DefaultRootWindow(d), x, y, &rx, &ry, &child)) return false;
  // Screen -1 means the screen the pointer is already on.
  XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
  XFlush(d);
  return true;
}

void XPointer::Press(int button) {
  if (!display_) return;
  XTestFakeButtonEvent(dpy(display_), unsigned(button), True, CurrentTime);
  XFlush(dpy(display_));
}

void XPointer::Release(int button) {
  if (!display_) return;
  XTestFakeButtonEvent(dpy(display_), unsigned(button), False, CurrentTime);
  XFlush(dpy(display_));
}

void XPointer::TypeKey(unsigned long keysym) {
  if (!display_) return;
  Display* d = dpy(display_);
  const KeyCode code = codeOf(keysym);
  if (!code) return;
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  XFlush(d);
  pause(80);
}

void XPointer::HoldKey(unsigned long keysym, bool down) {
  if (!display_) return;
  Display* d = dpy(display_);
  const KeyCode code = codeOf(keysym);
  if (!code) return;
  XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
  XFlush(d);
}

// For Control, Shift, T the releases go T, Shift, Control, so the modifiers still hold when the
// last key comes up. A symbol without a key code is passed over.
void XPointer::TypeChord(const std::vector<unsigned long>& keysyms) {
  if (!display_) return;
  for (unsigned long k : keysyms) HoldKey(k, true);
  pause(40);
  for (auto it = std::rbegin(keysyms); it != std::rend(keysyms); ++it) HoldKey(*it, false);
  pause(80);
}

unsigned long XPointer::CursorSerial() {
  if (!display_) return 0;
  int event = 0, error = 0;
  if (!XFixesQueryExtension(dpy(display_), &event, &error)) return 0;
  XFixesCursorImage* image = XFixesGetCursorImage(dpy(display_));
  if (!image) return 0;
  const unsigned long serial = image->cursor_serial;
  XFree(image);
  return serial;
}

bool XPointer::WatchCursor() {
  if (!display_) return false;
  Display* d = dpy(display_);
  int event = 0, error = 0;
  if (!XFixesQueryExtension(d, &event, &error)) return false;
  XFixesSelectCursorInput(d, DefaultRootWindow(d), XFixesDisplayCursorNotifyMask);
  XSync(d, False);
  return true;
}

// Empties the event queue, so a second call returns only what came after the first; events of
// other kinds are dropped. The sync first brings in what the server has already sent, and XFixes
// numbers its events from the base that the query returns.
std::vector<unsigned long> XPointer::CursorChanges() {
  std::vector<unsigned long> serials;
  if (!display_) return serials;
  Display* d = dpy(display_);
  int event = 0, error = 0;
  if (!XFixesQueryExtension(d, &event, &error)) return serials;
  XSync(d, False);
  while (XPending(d) > 0) {
    XEvent ev;
    XNextEvent(d, &ev);
    if (ev.type == event + XFixesCursorNotify)
      serials.push_back(reinterpret_cast<XFixesCursorNotifyEvent*>(&ev)->cursor_serial);
  }
  return serials;
}

bool XPointer::Click(unsigned long window, int x, int y, int button) {
  if (!MoveTo(window, x, y)) return false;
  pause(60);
  Press(button);
  pause(60);
  Release(button);
  pause(60);
  return true;
}

bool XPointer::Drag(unsigned long window, int fromX, int fromY, int toX, int toY, int button, int steps) {
  if (!display_) return false;
  // The points on the screen as the drag begins: a drag that moves the window (by its title
  // bar) goes on across the screen, as a hand does, not along with the window.
  Display* d = dpy(display_);
  const Window root = DefaultRootWindow(d);
  int sx = 0, sy = 0, ex = 0, ey = 0;
  Window child = 0;
  if (!XTranslateCoordinates(d, window, root, fromX, fromY, &sx, &sy, &child) ||
      !XTranslateCoordinates(d, window, root, toX, toY, &ex, &ey, &child))
    return false;
  MoveTo(root, sx, sy);
  pause(60);
  Press(button);
  pause(60);
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing makes the last step land exactly on the end point: from 100 to
    // 110 in 4 steps gives 102, 105, 107, 110. Passing root as the window leaves the coordinates
    // unchanged.
    MoveTo(root, sx + (ex - sx) * i / steps, sy + (ey - sy) * i / steps);
    pause(40);
  }
  pause(60);
  Release(button);
  pause(60);
  return true;
}

}  // namespace kc_test
