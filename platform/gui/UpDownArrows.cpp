/*
 * Draws two stacked arrow buttons on a plain drawing area and turns presses on them into Up and
 * Down events. A press sets pressed_, asks for a redraw and then raises the event; the release
 * clears it and redraws. The drawing reads pressed_ to darken the half held down.
 */
#include "platform/gui/UpDownArrows.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/loop/Loop.h"

namespace fw {

// Drawn by us: native buttons would not fit the 13-pixel width the dialogs give them.
struct UpDownArrows::Glue {
  static gboolean draw(GtkWidget* w, cairo_t* cr, gpointer p) {
    auto* self = static_cast<UpDownArrows*>(p);
    const double width = gtk_widget_get_allocated_width(w), height = gtk_widget_get_allocated_height(w);
    const double half = height / 2;
    for (int part = 0; part < 2; ++part) {
      const double top = part * half;
      const bool held = self->pressed_ == (part == 0 ? -1 : 1);
      cairo_set_source_rgb(cr, held ? 0.75 : 0.9, held ? 0.75 : 0.9, held ? 0.75 : 0.9);
      // A one-pixel line is centred on its path, so the half-pixel inset makes it fill whole
      // pixels: at width 13 the sides run at 0.5 and 12.5.
      cairo_rectangle(cr, 0.5, top + 0.5, width - 1, half - 1);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      // Half the arrow's base, and its full height: 2.86 at width 13, and never under 2, so that
      // it stays visible in narrower ones.
      const double cx = width / 2, cy = top + half / 2, k = std::max(2.0, width * 0.22);
      cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
      if (part == 0) {
        cairo_move_to(cr, cx, cy - k / 2);
        cairo_line_to(cr, cx - k, cy + k / 2);
        cairo_line_to(cr, cx + k, cy + k / 2);
      } else {
        cairo_move_to(cr, cx, cy + k / 2);
        cairo_line_to(cr, cx - k, cy - k / 2);
        cairo_line_to(cr, cx + k, cy - k / 2);
      }
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    return TRUE;
  }
  static gboolean press(GtkWidget* w, GdkEventButton* e, gpointer p) {
    auto* self = static_cast<UpDownArrows*>(p);
    // GTK reports a double click's second press both as a press and as a double press; taking only
    // the former keeps it one event a press.
    if (e->type != GDK_BUTTON_PRESS || e->button != 1) return FALSE;
    const bool upper = e->y < gtk_widget_get_allocated_height(w) / 2.0;
    // Set before the event, so that a handler reading Pressed() sees which button is down.
    self->pressed_ = upper ? -1 : 1;
    gtk_widget_queue_draw(w);
    Guarded([&] {
      if (upper)
        self->Event_Up();
      else
        self->Event_Down();
    });
    return TRUE;
  }
  static gboolean release(GtkWidget* w, GdkEventButton*, gpointer p) {
    static_cast<UpDownArrows*>(p)->pressed_ = 0;
    gtk_widget_queue_draw(w);
    return TRUE;
  }
};

UpDownArrows::UpDownArrows() : Control(gtk_drawing_area_new()) {
  auto* w = GTK_WIDGET(widget());
  gtk_widget_add_events(w, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  g_signal_connect(w, "draw", G_CALLBACK(Glue::draw), this);
  g_signal_connect(w, "button-press-event", G_CALLBACK(Glue::press), this);
  g_signal_connect(w, "button-release-event", G_CALLBACK(Glue::release), this);
}

}  // namespace fw
