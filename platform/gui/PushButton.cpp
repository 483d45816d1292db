#include "platform/gui/PushButton.h"

#include <gtk/gtk.h>

#include "platform/gui/ControlSettings.h"
#include "platform/loop/Loop.h"

namespace fw {

namespace {
void onClicked(GtkButton*, gpointer self) { Guarded([&] { static_cast<PushButton*>(self)->Event_Action(); }); }
}

PushButton::PushButton() : PushButton(gtk_button_new_with_label("")) {}

PushButton::PushButton(void* w) : Control(w) { g_signal_connect(w, "clicked", G_CALLBACK(onClicked), this); }

std::string PushButton::Caption() const {
  const char* l = gtk_button_get_label(GTK_BUTTON(widget()));
  return l ? l : "";
}
void PushButton::SetCaption(const std::string& c) {
  gtk_button_set_use_underline(GTK_BUTTON(widget()), FALSE);
  gtk_button_set_label(GTK_BUTTON(widget()), c.c_str());
}
void PushButton::SetDefault(bool d) {
  default_ = d;
  gtk_widget_set_can_default(GTK_WIDGET(widget()), d);
  if (d) gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(widget())), "suggested-action");
}
void PushButton::SetCancel(bool c) { cancel_ = c; }

void PushButton::Attached() {
  // Return in a text field of the window presses the default button too.
  if (default_) gtk_widget_grab_default(GTK_WIDGET(widget()));
}
void PushButton::Push() { gtk_button_clicked(GTK_BUTTON(widget())); }

void PushButton::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "Caption" || key == "Text") SetCaption(value);
  else if (key == "Default") SetDefault(settings::Flag(value));
  else if (key == "Cancel") SetCancel(settings::Flag(value));
  else Control::ApplySetting(key, value);
}

BevelButton::BevelButton() : PushButton(gtk_button_new_with_label("")) {
  gtk_button_set_relief(GTK_BUTTON(widget()), GTK_RELIEF_NONE);
}

}  // namespace fw
