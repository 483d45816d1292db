#include "platform/gui/TextAreaMeasure.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gui/TextArea.h"

namespace fw {

namespace {
// The area's text view sits in the scrolled window that is placed.
GtkWidget* view(const TextArea& area) { return gtk_bin_get_child(GTK_BIN(area.Handle())); }

void layoutSize(const TextArea& area, std::string_view text, int& width, int& height) {
  PangoLayout* layout = gtk_widget_create_pango_layout(view(area), nullptr);
  // Pango takes only valid UTF-8; bad bytes are measured as U+FFFD, as the area shows them.
  if (g_utf8_validate(text.data(), gssize(text.size()), nullptr)) {
    pango_layout_set_text(layout, text.data(), int(text.size()));
  } else {
    gchar* valid = g_utf8_make_valid(text.data(), gssize(text.size()));
    pango_layout_set_text(layout, valid, -1);
    g_free(valid);
  }
  PangoRectangle logical {};
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  width = logical.width;
  height = logical.height;
}
}  // namespace

double TextAreaLineWidth(const TextArea& area, std::string_view line) {
  int w = 0, h = 0;
  layoutSize(area, line, w, h);
  return double(w) / PANGO_SCALE;
}

double TextAreaLineHeight(const TextArea& area) {
  int w = 0, h = 0;
  layoutSize(area, {}, w, h);
  return double(h) / PANGO_SCALE;
}

int64_t TextAreaLinesHeight(const TextArea& area, int lines) {
  GtkTextView* text = GTK_TEXT_VIEW(view(area));
  const int margins = gtk_text_view_get_top_margin(text) + gtk_text_view_get_bottom_margin(text) +
                      lines * (gtk_text_view_get_pixels_above_lines(text) + gtk_text_view_get_pixels_below_lines(text));
  // The frame drawn around the view: a pixel on each side.
  const int frame = gtk_scrolled_window_get_shadow_type(GTK_SCROLLED_WINDOW(area.Handle())) == GTK_SHADOW_NONE ? 0 : 2;
  int bar = 0;
  if (GtkWidget* v = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(area.Handle())))
    gtk_widget_get_preferred_height(v, &bar, nullptr);
  const auto shown = int64_t(std::ceil(lines * TextAreaLineHeight(area))) + margins + frame;
  return std::max<int64_t>(shown, bar + frame);
}

double TextAreaShownHeight(const TextArea& area) {
  GtkWidget* text = view(area);
  // What the scrolled window takes round the text within the area's box: its sunken line
  // and a scroll bar across while one shows.
  int64_t frame = area.HasBorder() ? 2 : 0;
  if (GtkWidget* across = gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(area.Handle()));
      across && gtk_widget_get_visible(across) && gtk_widget_get_child_visible(across))
    frame += gtk_widget_get_allocated_height(across);
  const int64_t inBox = std::min<int64_t>(gtk_widget_get_allocated_height(text), area.Height() - frame);
  return double(inBox - gtk_text_view_get_top_margin(GTK_TEXT_VIEW(text)) -
                gtk_text_view_get_bottom_margin(GTK_TEXT_VIEW(text)) -
                gtk_text_view_get_pixels_above_lines(GTK_TEXT_VIEW(text)));
}

}  // namespace fw
