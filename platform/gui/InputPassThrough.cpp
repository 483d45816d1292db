// Pass-through of pointer input for a control lying over another (a page's overlay):
// an empty input shape on the control's own windows hands the pointer to what is below.
#include <gtk/gtk.h>

#include "platform/gui/Control.h"

namespace fw {

namespace {
bool shape(GtkWidget* w, bool pass) {
  if (!w || !gtk_widget_get_realized(w) || !gtk_widget_get_has_window(w)) return false;
  GdkWindow* gdk = gtk_widget_get_window(w);
  if (!gdk) return false;
  if (pass) {
    cairo_region_t* empty = cairo_region_create();
    gdk_window_input_shape_combine_region(gdk, empty, 0, 0);
    cairo_region_destroy(empty);
  } else {
    gdk_window_input_shape_combine_region(gdk, nullptr, 0, 0);
  }
  gdk_window_set_pass_through(gdk, pass);
  return true;
}
}  // namespace

bool Control::SetInputPassThrough(bool pass) {
  bool done = shape(GTK_WIDGET(outer_), pass);
  if (widget_ != outer_) done = shape(GTK_WIDGET(widget_), pass) || done;
  return done;
}

}  // namespace fw
