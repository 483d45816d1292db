#include "tests/support/WindowLaidOut.h"

#include <gtk/gtk.h>

#include "platform/gui/FixedLayout.h"

namespace kc_test {

bool LaidOutAtItsSize(const fw::Window& w) {
  auto* top = static_cast<GtkWidget*>(w.Handle());
  GtkWidget* box = top ? gtk_bin_get_child(GTK_BIN(top)) : nullptr;
  if (!box || !GTK_IS_CONTAINER(box)) return false;
  GList* children = gtk_container_get_children(GTK_CONTAINER(box));
  bool laid = false;
  for (GList* c = children; c; c = c->next)
    if (FW_IS_FIXED_LAYOUT(c->data)) {
      auto* content = GTK_WIDGET(c->data);
      laid = gtk_widget_get_allocated_width(content) == w.Width() && gtk_widget_get_allocated_height(content) == w.Height();
    }
  g_list_free(children);
  return laid;
}

}  // namespace kc_test
