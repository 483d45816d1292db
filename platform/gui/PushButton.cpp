#include "platform/gui/PushButton.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/draw/Picture.h"
#include "platform/gui/GuiGlue.h"
#include "platform/gui/ControlSettings.h"
#include "platform/loop/Loop.h"

namespace fw {

namespace {
void onClicked(GtkButton*, gpointer self) { Guarded([&] { static_cast<PushButton*>(self)->Event_Action(); }); }

// The toolkit clips a child to what it and its own children ask for, so a caption wider
// than the button would be drawn over its neighbours: everything is cut to the button.
gboolean clipToButton(GtkWidget* w, cairo_t* cr, gpointer) {
  cairo_rectangle(cr, 0, 0, gtk_widget_get_allocated_width(w), gtk_widget_get_allocated_height(w));
  cairo_clip(cr);
  return FALSE;
}
}  // namespace

PushButton::PushButton() : PushButton(gtk_button_new_with_label("")) {}

PushButton::PushButton(void* w) : Control(w) {
  // The desktop's padding of 16 pixels a side for text buttons leaves a narrow button
  // ("<" in 28 pixels) no room for its caption.
  static const bool textRule =
      glue::AddScreenStyle("button.kc-button.text-button { padding-left: 4px; padding-right: 4px; }");
  (void)textRule;
  gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(w)), "kc-button");
  g_signal_connect(w, "clicked", G_CALLBACK(onClicked), this);
  g_signal_connect(w, "draw", G_CALLBACK(clipToButton), nullptr);
}

void PushButton::SetCaption(const std::string& c) {
  caption_ = c;
  ShowCaption();
}
void PushButton::ShowCaption() {
  gtk_button_set_use_underline(GTK_BUTTON(widget()), FALSE);
  // An empty label beside an icon would still count as text, and text buttons take a wide
  // padding that leaves a small icon button no room inside.
  GtkButton* b = GTK_BUTTON(widget());
  gtk_button_set_label(b, caption_.empty() && gtk_button_get_image(b) ? nullptr : caption_.c_str());
}
void PushButton::SetDefault(bool d) {
  default_ = d;
  gtk_widget_set_can_default(GTK_WIDGET(widget()), d);
  if (d) gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(widget())), "suggested-action");
  // Made default once in its window: Return in a text field presses it from now on.
  if (d && TrueWindow()) gtk_widget_grab_default(GTK_WIDGET(widget()));
}
void PushButton::SetCancel(bool c) { cancel_ = c; }
void PushButton::SetAcceptFocus(bool v) {
  acceptFocus_ = v;
  gtk_widget_set_can_focus(GTK_WIDGET(widget()), v);
  gtk_widget_set_focus_on_click(GTK_WIDGET(widget()), v);
}

void PushButton::Attached() {
  // Return in a text field of the window presses the default button too.
  if (default_) gtk_widget_grab_default(GTK_WIDGET(widget()));
}
void PushButton::Push() { gtk_button_clicked(GTK_BUTTON(widget())); }

void PushButton::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "Caption" || key == "Text") SetCaption(value);
  else if (key == "Default") SetDefault(settings::Flag(value));
  else if (key == "Cancel") SetCancel(settings::Flag(value));
  else if (key == "AcceptFocus") SetAcceptFocus(settings::Flag(value));
  else Control::ApplySetting(key, value);
}

struct BevelButton::Glue {
  // A caption with an icon is drawn over the icon's middle, wrapped to the button's width in
  // at most two lines, in the button's own text colour, size and state.
  static gboolean caption(GtkWidget* w, cairo_t* cr, gpointer p) {
    Guarded([&] {
      auto& b = *static_cast<BevelButton*>(p);
      if (!b.icon_ || b.Caption().empty()) return;
      const int width = gtk_widget_get_allocated_width(w), height = gtk_widget_get_allocated_height(w);
      PangoLayout* layout = gtk_widget_create_pango_layout(w, b.Caption().c_str());
      pango_layout_set_width(layout, std::max(width - 2, 1) * PANGO_SCALE);
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
      pango_layout_set_height(layout, -2);
      pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
      pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
      int lw = 0, lh = 0;
      pango_layout_get_pixel_size(layout, &lw, &lh);
      gtk_render_layout(gtk_widget_get_style_context(w), cr, 1, double(height - lh) / 2, layout);
      g_object_unref(layout);
    });
    return FALSE;
  }
};

// No label until a caption comes (see SetCaption): the window's first allocation comes
// before its open handlers give the button its icon or text.
BevelButton::BevelButton() : PushButton(gtk_button_new()) {
  gtk_button_set_relief(GTK_BUTTON(widget()), GTK_RELIEF_NONE);
  g_signal_connect_after(widget(), "draw", G_CALLBACK(Glue::caption), this);
}

void BevelButton::ShowCaption() {
  GtkButton* b = GTK_BUTTON(widget());
  if (icon_ && !Caption().empty()) {
    // The icon alone is the toolkit's; the caption is drawn over it (Glue::caption).
    gtk_button_set_label(b, nullptr);
    gtk_widget_queue_draw(GTK_WIDGET(b));
  } else {
    PushButton::ShowCaption();
  }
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
  ShowCaption();
}

}  // namespace fw
