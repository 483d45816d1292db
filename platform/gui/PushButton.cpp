#include "platform/gui/PushButton.h"

#include <gtk/gtk.h>

#include "platform/draw/Picture.h"
#include "platform/gui/GuiGlue.h"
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
  // An empty label beside an icon would still count as text, and text buttons take a wide
  // padding that leaves a small icon button no room inside.
  GtkButton* b = GTK_BUTTON(widget());
  gtk_button_set_label(b, c.empty() && gtk_button_get_image(b) ? nullptr : c.c_str());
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

// No label until a caption comes (see SetCaption): the window's first allocation comes
// before its open handlers give the button its icon or text.
BevelButton::BevelButton() : PushButton(gtk_button_new()) {
  // A caption in a bevel button is a tool palette's word on its icon: the desktop's padding
  // of 16 pixels a side for text buttons would not fit the 32-pixel button it sits in.
  static const bool textRule =
      glue::AddScreenStyle("button.kc-bevel.text-button { padding-left: 4px; padding-right: 4px; }");
  (void)textRule;
  gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(widget())), "kc-bevel");
  gtk_button_set_relief(GTK_BUTTON(widget()), GTK_RELIEF_NONE);
}

void BevelButton::SetValue(bool v) {
  value_ = v;
  if (v) gtk_widget_set_state_flags(GTK_WIDGET(widget()), GTK_STATE_FLAG_CHECKED, FALSE);
  else gtk_widget_unset_state_flags(GTK_WIDGET(widget()), GTK_STATE_FLAG_CHECKED);
}

void BevelButton::SetCaptionSize(double points) {
  captionSize_ = points > 0 ? points : 0;
  // The label inherits the button's font size.
  glue::SetColourSheet(widget(), "button", nullptr, nullptr, captionSize_);
}

void BevelButton::SetIcon(std::shared_ptr<Picture> icon) {
  icon_ = std::move(icon);
  GtkWidget* image = nullptr;
  if (icon_) {
    auto* pixbuf = static_cast<GdkPixbuf*>(icon_->NewNativePixbuf());
    if (pixbuf) {
      image = gtk_image_new_from_pixbuf(pixbuf);
      g_object_unref(pixbuf);
    }
  }
  gtk_button_set_image(GTK_BUTTON(widget()), image);
  gtk_button_set_always_show_image(GTK_BUTTON(widget()), image != nullptr);
  SetCaption(Caption());
}

}  // namespace fw
