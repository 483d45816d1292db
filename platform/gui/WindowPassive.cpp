// Passive overlay windows: shown above everything, never focused, transparent to clicks.
#include <gtk/gtk.h>

#include "platform/gui/NativeLook.h"
#include "platform/gui/Window.h"

namespace fw {

// Makes the window an overlay that takes neither focus nor clicks; an early return leaves the
// hints set before it in place.
Window::PassiveResult Window::MakePassiveOverlay(bool full) {
  auto* w = GTK_WINDOW(Handle());
  gtk_window_set_type_hint(w, GDK_WINDOW_TYPE_HINT_NOTIFICATION);
  gtk_window_set_accept_focus(w, FALSE);
  gtk_window_set_focus_on_map(w, FALSE);
  if (full) {
    gtk_window_set_decorated(w, FALSE);
    gtk_window_set_skip_taskbar_hint(w, TRUE);
    gtk_window_set_skip_pager_hint(w, TRUE);
    // Creates the GdkWindow needed below; without full, an unrealized window ends in
    // NoNativeWindow.
    gtk_widget_realize(GTK_WIDGET(w));
    gtk_window_set_keep_above(w, TRUE);
  }
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
  if (!gdk) return PassiveResult::NoNativeWindow;
  cairo_region_t* region = cairo_region_create();
  if (!region) return PassiveResult::NoRegion;
  // The empty region leaves no pixel that takes the pointer; drawing is unaffected.
  gdk_window_input_shape_combine_region(gdk, region, 0, 0);
  cairo_region_destroy(region);
  // X looks at this flag when the window is mapped, so it must be set before that.
  gdk_window_set_override_redirect(gdk, TRUE);
  return PassiveResult::Done;
}

void NativeLook::SetWidgetName(void* widget, const std::string& name) {
  if (widget) gtk_widget_set_name(GTK_WIDGET(widget), name.c_str());
}

}  // namespace fw
