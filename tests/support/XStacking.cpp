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
    const auto* ids = reinterpret_cast<const unsigned long*>(data);
    out.assign(ids, ids + n);
  }
  if (data) XFree(data);
  XCloseDisplay(d);
  return out;
}

bool StacksAbove(unsigned long upper, unsigned long lower) {
  const auto order = ClientStacking();
  const auto u = std::find(order.begin(), order.end(), upper), l = std::find(order.begin(), order.end(), lower);
  return u != order.end() && l != order.end() && u > l;
}

}  // namespace kc_test
