/*
 * Reads the GTK and Pango state behind a text field and feeds key events to a window, so that
 * tests deal in plain strings and pixel numbers. MarkedWords walks the entry's attribute list,
 * while FieldInWindow and DrawnSpan both translate into the coordinates of the top-level window,
 * so their results can be compared directly. TypeNow goes the other way and pushes events straight
 * into GTK's dispatcher.
 */
#include "tests/support/SpellMarks.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace kc_test {

std::vector<std::string> MarkedWords(const fw::TextField& field) {
  std::vector<std::string> words;
  GtkEntry* entry = GTK_ENTRY(field.Handle());
  PangoAttrList* attrs = gtk_entry_get_attributes(entry);
  if (!attrs) return words;
  const std::string text = gtk_entry_get_text(entry);
  size_t lastEnd = std::string::npos;
  PangoAttrIterator* it = pango_attr_list_get_iterator(attrs);
  do {
    auto* u = reinterpret_cast<PangoAttrInt*>(pango_attr_iterator_get(it, PANGO_ATTR_UNDERLINE));
    // Here continue still evaluates the loop condition, so the iterator moves past an unmarked
    // range.
    if (!u || u->value == PANGO_UNDERLINE_NONE || !pango_attr_iterator_get(it, PANGO_ATTR_UNDERLINE_COLOR)) continue;
    gint start = 0, end = 0;
    pango_attr_iterator_range(it, &start, &end);
    // Byte offsets into the text; the last range runs to G_MAXINT.
    const size_t from = std::min(size_t(start), text.size()), to = std::min(size_t(end), text.size());
    // With nine bytes of text, a closing range from 9 to G_MAXINT is clamped to 9 and 9 and
    // dropped here.
    if (from >= to) continue;
    // A word the iterator cuts where another attribute changes is still one mark.
    if (from == lastEnd && !words.empty()) words.back() += text.substr(from, to - from);
    else words.push_back(text.substr(from, to - from));
    // Unmarked ranges never get here, so two marks with a plain space between them stay separate
    // words.
    lastEnd = to;
  } while (pango_attr_iterator_next(it));
  pango_attr_iterator_destroy(it);
  return words;
}

Box FieldInWindow(const fw::TextField& field) {
  auto* widget = static_cast<GtkWidget*>(field.Handle());
  GtkAllocation a;
  gtk_widget_get_allocation(widget, &a);
  Box b { 0, 0, a.width, a.height };
  gtk_widget_translate_coordinates(widget, gtk_widget_get_toplevel(widget), 0, 0, &b.x, &b.y);
  return b;
}

Span DrawnSpan(const fw::TextField& field, size_t from, size_t to) {
  GtkEntry* entry = GTK_ENTRY(field.Handle());
  int lx = 0, ly = 0;
  gtk_entry_get_layout_offsets(entry, &lx, &ly);
  PangoRectangle a {}, b {};
  pango_layout_index_to_pos(gtk_entry_get_layout(entry), int(from), &a);
  pango_layout_index_to_pos(gtk_entry_get_layout(entry), int(to), &b);
  GtkWidget* widget = GTK_WIDGET(entry);
  int wx = 0, wy = 0;
  gtk_widget_translate_coordinates(widget, gtk_widget_get_toplevel(widget), lx, ly, &wx, &wy);
  // Pango gives positions in its own units and relative to the layout, whose offset is already in
  // wx.
  return {wx + PANGO_PIXELS(a.x), wx + PANGO_PIXELS(b.x)};
}

void TypeNow(fw::Window& window, const std::string& text) {
  GdkWindow* own = gtk_widget_get_window(static_cast<GtkWidget*>(window.Handle()));
  for (char c : text) {
    GdkEvent* e = gdk_event_new(GDK_KEY_PRESS);
    // Freeing the event drops a reference to its window, so the event needs one of its own.
    e->key.window = GDK_WINDOW(g_object_ref(own));
    e->key.send_event = TRUE;
    e->key.time = GDK_CURRENT_TIME;
    e->key.keyval = c == ' ' ? GDK_KEY_space : gdk_unicode_to_keyval(guint32(c));
    gdk_event_set_device(e, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(e);
    gdk_event_free(e);
  }
}

}  // namespace kc_test
