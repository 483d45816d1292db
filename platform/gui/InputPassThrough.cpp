// Pass-through of pointer input for a control lying over another (a page's overlay):
// an empty input shape on the control's own windows hands the pointer to what is below.
#include <gtk/gtk.h>

#include "platform/gui/Control.h"

namespace fw {

namespace {
void shape(GdkWindow* gdk, bool pass) {
  if (pass) {
    cairo_region_t* empty = cairo_region_create();
    gdk_window_input_shape_combine_region(gdk, empty, 0, 0);
    cairo_region_destroy(empty);
  } else {
    gdk_window_input_shape_combine_region(gdk, nullptr, 0, 0);
  }
  gdk_window_set_pass_through(gdk, pass);
}

// A widget without a window of its own takes its input through an input-only child of the
// window it draws into, the child whose user data is the widget.
GdkWindow* inputOnlyChild(GdkWindow* win, GtkWidget* w) {
  GdkWindow* found = nullptr;
  GList* children = gdk_window_get_children(win);
  for (GList* l = children; l && !found; l = l->next) {
    auto* child = static_cast<GdkWindow*>(l->data);
    if (!child || !gdk_window_is_input_only(child)) continue;
    gpointer data = nullptr;
    gdk_window_get_user_data(child, &data);
    if (data == w) found = child;
  }
  g_list_free(children);
  return found;
}
}  // namespace

Control::InputPassThrough Control::SetInputPassThrough(bool pass) {
  InputPassThrough r;
  auto* w = GTK_WIDGET(outer_);
  r.name = gtk_widget_get_name(w);
  if (GtkWidget* parent = gtk_widget_get_parent(w)) r.parent = gtk_widget_get_name(parent);
  r.ownWindow = gtk_widget_get_has_window(w);
  GdkWindow* win = gtk_widget_get_realized(w) ? gtk_widget_get_window(w) : nullptr;
  if (win) {
    r.windowWidth = gdk_window_get_width(win);
    r.windowHeight = gdk_window_get_height(win);
  }
  GdkWindow* target = r.ownWindow || !win ? win : inputOnlyChild(win, w);
  if (target && target != win) {
    r.inputWidth = gdk_window_get_width(target);
    r.inputHeight = gdk_window_get_height(target);
  }
  if (target) {
    shape(target, pass);
    r.applied = true;
  }
  auto* inner = GTK_WIDGET(widget_);
  if (inner != w && gtk_widget_get_realized(inner) && gtk_widget_get_has_window(inner)) {
    if (GdkWindow* own = gtk_widget_get_window(inner)) {
      shape(own, pass);
      r.applied = true;
    }
  }
  return r;
}

}  // namespace fw
