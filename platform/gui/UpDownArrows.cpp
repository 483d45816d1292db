#include "platform/gui/UpDownArrows.h"

#include <gtk/gtk.h>

#include "platform/loop/Loop.h"

namespace fw {

namespace {
GtkWidget* ArrowButton(const char* icon) {
  GtkWidget* b = gtk_button_new_from_icon_name(icon, GTK_ICON_SIZE_MENU);
  gtk_widget_set_can_focus(b, FALSE);
  gtk_button_set_relief(GTK_BUTTON(b), GTK_RELIEF_NONE);
  gtk_widget_set_vexpand(b, TRUE);
  gtk_widget_show(b);
  return b;
}
void onUp(GtkButton*, gpointer self) { Guarded([&] { static_cast<UpDownArrows*>(self)->Event_Up(); }); }
void onDown(GtkButton*, gpointer self) { Guarded([&] { static_cast<UpDownArrows*>(self)->Event_Down(); }); }
}  // namespace

UpDownArrows::UpDownArrows() : Control(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)) {
  GtkWidget* up = ArrowButton("pan-up-symbolic");
  GtkWidget* down = ArrowButton("pan-down-symbolic");
  gtk_box_pack_start(GTK_BOX(widget()), up, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(widget()), down, TRUE, TRUE, 0);
  g_signal_connect(up, "clicked", G_CALLBACK(onUp), this);
  g_signal_connect(down, "clicked", G_CALLBACK(onDown), this);
  up_ = up;
  down_ = down;
}

}  // namespace fw
