/*
 * Wraps the GTK check button and radio button as controls. Caption and value are kept in the GTK
 * widget itself, and a change of state, by click or by SetValue, comes back through the toggled
 * signal as Event_Action. A radio button shares all this and looks for its group once it is
 * attached to a window.
 */
#include "platform/gui/CheckBox.h"

#include <gtk/gtk.h>

#include "platform/gui/ControlSettings.h"
#include "platform/loop/Loop.h"
#include "platform/gui/Window.h"

namespace fw {

namespace {
void onToggled(GtkToggleButton* b, gpointer self) {
  // A radio group toggles the one that goes off as well; only the chosen one reports.
  if (GTK_IS_RADIO_BUTTON(b) && !gtk_toggle_button_get_active(b)) return;
  Guarded([&] { static_cast<CheckBox*>(self)->Event_Action(); });
}
}  // namespace

CheckBox::CheckBox() : CheckBox(gtk_check_button_new_with_label("")) {}
CheckBox::CheckBox(void* w) : Control(w) { g_signal_connect(w, "toggled", G_CALLBACK(onToggled), this); }

std::string CheckBox::Caption() const {
  const char* l = gtk_button_get_label(GTK_BUTTON(widget()));
  return l ? l : "";
}
void CheckBox::SetCaption(const std::string& c) { gtk_button_set_label(GTK_BUTTON(widget()), c.c_str()); }
bool CheckBox::Value() const { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget())); }
// GTK emits toggled only on a real change, so setting the value it already has raises no Action.
void CheckBox::SetValue(bool v) { gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget()), v); }

void CheckBox::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "Caption" || key == "Text") SetCaption(value);
  else if (key == "Value") SetValue(settings::Flag(value));
  else Control::ApplySetting(key, value);
}

RadioButton::RadioButton() : CheckBox(gtk_radio_button_new_with_label(nullptr, "")) {}

void RadioButton::Attached() {
  if (!TrueWindow()) return;
  for (auto& c : TrueWindow()->Controls()) {
    if (c.get() == this || c->Parent() != Parent()) continue;
    if (auto* r = dynamic_cast<RadioButton*>(c.get())) {
      // Read before joining, because joining an existing group switches the button off. If it was
      // on, it is set again afterwards, which clears the others. One sibling is enough, as its
      // group brings in the rest.
      const bool on = Value();
      gtk_radio_button_join_group(GTK_RADIO_BUTTON(widget()), GTK_RADIO_BUTTON(r->widget()));
      if (!on) return;
      SetValue(true);
      return;
    }
  }
}

}  // namespace fw
