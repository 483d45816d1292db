/*
 * Reads or forces the GTK allocation of the fixed-layout widget among a window's content; both
 * functions find it by the same search and answer false or do nothing without it.
 */
#include "tests/support/WindowLaidOut.h"

#include <gtk/gtk.h>

#include "platform/gui/FixedLayout.h"

namespace kc_test {

namespace {
GtkWidget* contentOf(const fw::Window& w) {
  auto* top = static_cast<GtkWidget*>(w.Handle());
  GtkWidget* box = top ? gtk_bin_get_child(GTK_BIN(top)) : nullptr;
  if (!box || !GTK_IS_CONTAINER(box)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(box));
  GtkWidget* content = nullptr;
  for (GList* c = children; c; c = c->next)
    if (FW_IS_FIXED_LAYOUT(c->data)) content = GTK_WIDGET(c->data);
  // The list is the caller's to free, the widgets in it stay the container's.
  g_list_free(children);
  return content;
}
}  // namespace

bool LaidOutAtItsSize(const fw::Window& w) {
  GtkWidget* content = contentOf(w);
  return content && gtk_widget_get_allocated_width(content) == w.Width() &&
         gtk_widget_get_allocated_height(content) == w.Height();
}

void LayOutContentAt(const fw::Window& w, int width, int height) {
  GtkWidget* content = contentOf(w);
  if (!content) return;
  GtkAllocation a;
  // Starting from the current allocation keeps the content's x and y.
  gtk_widget_get_allocation(content, &a);
  a.width = width;
  a.height = height;
  gtk_widget_size_allocate(content, &a);
}

}  // namespace kc_test
