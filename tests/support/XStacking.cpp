/*
 * Reads the stacking order of windows as a list, bottom first, either from the window manager's
 * property or from the root's children. Each reading opens and closes its own display connection,
 * and gives an empty list when the display cannot be opened. Both comparisons take a new reading
 * and compare positions in it.
 */
#include "tests/support/XStacking.h"

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kc_test {

std::vector<unsigned long> ClientStacking() {
  std::vector<unsigned long> out;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return out;
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom list = XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False);
  if (XGetWindowProperty(d, DefaultRootWindow(d), list, 0, 4096, False, XA_WINDOW, &type, &format, &n, &after, &data) ==
          Success &&
      data && format == 32) {
    // Xlib hands over format 32 items as longs, even where a long has 64 bits, so the data is read
    // as unsigned long.
    const auto* ids = reinterpret_cast<const unsigned long*>(data);
    out.assign(ids, ids + n);
  }
  if (data) XFree(data);
  XCloseDisplay(d);
  return out;
}

namespace {
// In the order 5, 9, 7, window 7 is above 5; a window is never above itself.
bool above(const std::vector<unsigned long>& order, unsigned long upper, unsigned long lower) {
  const auto u = std::find(order.begin(), order.end(), upper), l = std::find(order.begin(), order.end(), lower);
  return u != order.end() && l != order.end() && u > l;
}
}  // namespace

bool StacksAbove(unsigned long upper, unsigned long lower) { return above(ClientStacking(), upper, lower); }

std::vector<unsigned long> TreeStacking() {
  std::vector<unsigned long> out;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return out;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) out.assign(children, children + n);
  if (children) XFree(children);
  XCloseDisplay(d);
  return out;
}

bool TreeStacksAbove(unsigned long upper, unsigned long lower) { return above(TreeStacking(), upper, lower); }

}  // namespace kc_test
