// The windows a window owns raised over it in the order the display stacks them.
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "platform/gui/Window.h"
#include "platform/gui/WindowList.h"

namespace fw::window_list {

namespace {
// Each top-level window's place in the display's stacking, bottom first: the window
// manager's list when one keeps it, else the root's children, which with no window manager
// are the top-level windows themselves.
std::map<GdkWindow*, int> stackingNow() {
  std::map<GdkWindow*, int> rank;
  GdkScreen* screen = gdk_screen_get_default();
  if (GList* stack = screen ? gdk_screen_get_window_stack(screen) : nullptr) {
    int i = 0;
    for (GList* l = stack; l; l = l->next, ++i) {
      rank[static_cast<GdkWindow*>(l->data)] = i;
      g_object_unref(l->data);
    }
    g_list_free(stack);
    return rank;
  }
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return rank;
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &n)) return rank;
  for (unsigned i = 0; i < n; ++i)
    if (GdkWindow* w = gdk_x11_window_lookup_for_display(display, children[i])) rank[w] = int(i);
  if (children) XFree(children);
#endif
  return rank;
}

void raiseOwnedIn(GtkWidget* owner, const std::map<GdkWindow*, int>& rank, int depth) {
  if (depth > 8) return;  // a chain of owners coming round to itself is followed only so far
  // Oldest first among those the display does not stack yet (shown just now), above the rest.
  std::vector<std::pair<int, GtkWidget*>> owned;
  const auto& all = All();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    auto* w = static_cast<GtkWidget*>((*it)->Handle());
    if (!w || w == owner || !(*it)->OnScreen() || gtk_window_get_transient_for(GTK_WINDOW(w)) != GTK_WINDOW(owner))
      continue;
    const auto at = rank.find(gtk_widget_get_window(w));
    owned.emplace_back(at == rank.end() ? INT_MAX : at->second, w);
  }
  std::stable_sort(owned.begin(), owned.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [place, w] : owned) {
    if (GdkWindow* own = gtk_widget_get_window(w)) gdk_window_raise(own);
    raiseOwnedIn(w, rank, depth + 1);
  }
}
}  // namespace

// Raised bottom first, the one in front among them stays in front: raised in the order of
// use instead, the one used longest ago would come over the others.
void RaiseOwned(void* owner) { raiseOwnedIn(static_cast<GtkWidget*>(owner), stackingNow(), 0); }

}  // namespace fw::window_list
