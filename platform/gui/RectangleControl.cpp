/*
 * Draws the rectangle from stored colours and a border width, and hands mouse presses to
 * Event_MouseDown. The setters store a value and call Refresh; Glue::draw reads the fields afresh
 * at each drawing.
 */
#include "platform/gui/RectangleControl.h"

#include <gtk/gtk.h>

#include "platform/gui/ControlSettings.h"
#include "platform/loop/Loop.h"

namespace fw {

namespace {
void source(cairo_t* cr, Color c) {
  // Alpha counts transparency here and cairo wants opacity: 0 gives 1.0, 255 gives 0.0.
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, 1.0 - c.alpha / 255.0);
}
}  // namespace

struct RectangleControl::Glue {
  static gboolean draw(GtkWidget* w, cairo_t* cr, gpointer p) {
    auto* r = static_cast<RectangleControl*>(p);
    const double width = gtk_widget_get_allocated_width(w), height = gtk_widget_get_allocated_height(w);
    source(cr, r->fill_);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    if (r->borderWidth_ > 0) {
      const double b = double(r->borderWidth_);
      source(cr, r->border_);
      cairo_set_line_width(cr, b);
      // Cairo centres a stroke on its path, so the path is inset by half the width. A border of 4
      // on 100 by 50 runs from (2, 2) with size 96 by 46 and stays inside.
      cairo_rectangle(cr, b / 2, b / 2, width - b, height - b);
      cairo_stroke(cr);
    }
    return FALSE;
  }
  static gboolean press(GtkWidget*, GdkEventButton* e, gpointer p) {
    bool handled = false;
    // GDK adds an extra event of another type for a double click, which would otherwise report a
    // press too many.
    if (e->type == GDK_BUTTON_PRESS)
      Guarded([&] { handled = static_cast<RectangleControl*>(p)->Event_MouseDown(int64_t(e->x), int64_t(e->y)); });
    // True ends the event here; false lets it go on to the parent widgets.
    return handled;
  }
};

RectangleControl::RectangleControl() : Control(gtk_drawing_area_new()) {
  gtk_widget_add_events(GTK_WIDGET(widget()), GDK_BUTTON_PRESS_MASK);
  g_signal_connect(widget(), "draw", G_CALLBACK(Glue::draw), this);
  g_signal_connect(widget(), "button-press-event", G_CALLBACK(Glue::press), this);
}

void RectangleControl::SetFillColor(Color c) { fill_ = c; Refresh(); }
void RectangleControl::SetBorderColor(Color c) { border_ = c; Refresh(); }
void RectangleControl::SetBorderWidth(int64_t w) { borderWidth_ = w; Refresh(); }

void RectangleControl::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "FillColor") SetFillColor(settings::ColorValue(value));
  else if (key == "BorderColor") SetBorderColor(settings::ColorValue(value));
  else if (key == "BorderWidth") SetBorderWidth(settings::Integer(value));
  else Control::ApplySetting(key, value);
}

}  // namespace fw
