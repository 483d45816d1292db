/*
 * Reads what GTK itself holds for a framework object: each function takes the native widget
 * pointer and checks its GTK type before using it, so a null or unexpected widget gives an empty
 * text or false.
 */
#include "tests/support/MenuNativeLabels.h"

#include <gtk/gtk.h>

namespace kc_test {

std::string ShownLabel(const fw::MenuItem& item) {
  auto* native = static_cast<GtkWidget*>(item.NativeItem());
  if (!native || !GTK_IS_BIN(native)) return {};
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(native));
  // The text belongs to the label; the returned string is a copy, so it survives later changes to
  // the widget.
  return label && GTK_IS_LABEL(label) ? gtk_label_get_text(GTK_LABEL(label)) : "";
}

bool ActivateNative(const fw::MenuItem& item) {
  auto* native = static_cast<GtkWidget*>(item.NativeItem());
  if (!native || !GTK_IS_MENU_ITEM(native)) return false;
  gtk_menu_item_activate(GTK_MENU_ITEM(native));
  return true;
}

std::string ShownText(const fw::Label& label) {
  auto* w = static_cast<GtkWidget*>(label.Handle());
  if (w && GTK_IS_EVENT_BOX(w)) w = gtk_bin_get_child(GTK_BIN(w));  // a label that takes presses
  return w && GTK_IS_LABEL(w) ? gtk_label_get_text(GTK_LABEL(w)) : "";
}

}  // namespace kc_test
