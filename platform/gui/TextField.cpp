/*
 * Wraps a GTK entry as the one-line field. GTK's key, pointer, wheel and change signals arrive at
 * small handlers, which pass them to the field's Event_ methods inside Guarded and tell GTK
 * whether the program took them. Typed text is first tried against the mask on a copy, and refused
 * before the entry changes. Text, selection, hint and alignment live in the entry and are read
 * back from it; the mask, colours, size and style flags are kept in the object.
 */
#include "platform/gui/TextField.h"
#include "platform/gui/FieldMeasure.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>

#include "platform/gui/ControlSettings.h"
#include "platform/gui/EditGlue.h"
#include "platform/gui/GuiGlue.h"
#include "platform/loop/Loop.h"

namespace fw {

namespace {
GtkEntry* E(void* w) { return GTK_ENTRY(w); }

// Answering TRUE stops the signal, so a key the program took never reaches the entry's own
// handling. An empty key text raises no event and goes on to the entry.
gboolean onKey(GtkWidget* w, GdkEventKey* e, gpointer self) {
  bool handled = false;
  Guarded([&] {
    std::string k = glue::KeyText(e);
    if (!k.empty()) handled = static_cast<TextField*>(self)->Event_KeyDown(k);
  });
  if (handled) glue::EndFieldComposing(w);
  return handled;
}
gboolean onCrossing(GtkWidget*, GdkEventCrossing* e, gpointer self) {
  // A crossing caused by a grab starting is passed over: the pointer has not moved. One caused by
  // a grab ending counts, since the pointer may have moved meanwhile.
  if (e->mode != GDK_CROSSING_NORMAL && e->mode != GDK_CROSSING_UNGRAB) return FALSE;
  Guarded([&] {
    auto* f = static_cast<TextField*>(self);
    if (e->type == GDK_ENTER_NOTIFY) f->Event_MouseEnter();
    else f->Event_MouseExit();
  });
  return FALSE;
}
gboolean onScroll(GtkWidget*, GdkEventScroll* e, gpointer self) {
  bool handled = false;
  Guarded([&] {
    int64_t dx, dy;
    glue::WheelDeltas(e, dx, dy);
    // A wheel event with no distance either way raises nothing and stays unhandled.
    if (dx || dy) handled = static_cast<TextField*>(self)->Event_MouseWheel(int64_t(e->x), int64_t(e->y), dx, dy);
  });
  return handled;
}
// Not held back by settingText_, so text set by the program raises the event as typing does.
void onChanged(GtkEditable*, gpointer self) { Guarded([&] { static_cast<TextField*>(self)->Event_TextChange(); }); }
}  // namespace

struct TextFieldGlue {
  // Typing that would leave the field outside its mask is refused, with the desktop's beep.
  static void onInsert(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer self) {
    auto* f = static_cast<TextField*>(self);
    // gtk_entry_set_text inserts through this same signal; settingText_ is what lets the program's
    // own text past the mask.
    if (f->mask_.empty() || f->settingText_) return;
    // GTK gives a negative length for text that ends at its NUL; otherwise the text need not be
    // terminated.
    const std::string inserted = length < 0 ? std::string(text) : std::string(text, size_t(length));
    gchar* before = gtk_editable_get_chars(editable, 0, -1);
    // The signal comes before the insertion, so the outcome is built in a copy. With mask "##:##"
    // and "12" in the field, ":" typed at the end gives "12:", which fits; "x" gives "12x", which
    // is refused.
    std::string now(before);
    g_free(before);
    int s = 0, e = 0;
    if (gtk_editable_get_selection_bounds(editable, &s, &e)) {
      // A selection is replaced: GTK deletes it before it inserts.
      const char* from = g_utf8_offset_to_pointer(now.c_str(), s);
      // GTK counts characters while std::string erases bytes: in "é12", character 1 starts at byte
      // 2.
      const char* to = g_utf8_offset_to_pointer(now.c_str(), e);
      now.erase(size_t(from - now.c_str()), size_t(to - from));
    }
    const glong chars = g_utf8_strlen(now.c_str(), -1);
    // The caret was counted with the selection still there, and the copy is now shorter. With
    // "1234", characters 2 to 4 selected and the caret at 4, the copy is "12" and the place
    // becomes 2.
    const glong at = std::clamp<glong>(*position, 0, chars);
    now.insert(size_t(g_utf8_offset_to_pointer(now.c_str(), at) - now.c_str()), inserted);
    if (f->FitsMask(now)) return;
    // The insertion itself is the signal's default handler, which runs after this one; stopping
    // the signal leaves the entry untouched.
    g_signal_stop_emission_by_name(editable, "insert-text");
    gtk_widget_error_bell(GTK_WIDGET(editable));
  }
};

TextField::TextField() : Control(gtk_entry_new()) {
  // An entry by default asks for room for many characters; asking for one lets it be laid out
  // narrow.
  gtk_entry_set_width_chars(E(widget()), 1);
  // The desktop theme pads an entry by 8 pixels a side, which leaves a 34-pixel number
  // field room for two digits; narrow fields keep 3. One rule for the screen, matching only
  // the fields marked narrow, so the other fields keep sharing their styles.
  static const bool narrowRule =
      glue::AddScreenStyle("entry.kc-narrow { padding-left: 3px; padding-right: 3px; min-width: 0; }");
  (void)narrowRule;
  gtk_entry_set_activates_default(E(widget()), TRUE);
  g_signal_connect(widget(), "key-press-event", G_CALLBACK(onKey), this);
  g_signal_connect(widget(), "changed", G_CALLBACK(onChanged), this);
  g_signal_connect(widget(), "insert-text", G_CALLBACK(TextFieldGlue::onInsert), this);
  edit_glue::TrackUndo(widget());
  // These events reach the entry's handlers only if its window asks the display for them.
  gtk_widget_add_events(static_cast<GtkWidget*>(widget()),
                        GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
  g_signal_connect(widget(), "enter-notify-event", G_CALLBACK(onCrossing), this);
  g_signal_connect(widget(), "leave-notify-event", G_CALLBACK(onCrossing), this);
  g_signal_connect(widget(), "scroll-event", G_CALLBACK(onScroll), this);
}

void TextField::Event_Resized() {
  GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(widget()));
  // A field 34 wide is marked whatever the flag says, one 48 wide only by the flag. It is decided
  // anew at each resize, so a field that grows gets the theme's padding back.
  if (narrowPadding_ || Width() < 48) gtk_style_context_add_class(style, "kc-narrow");
  else gtk_style_context_remove_class(style, "kc-narrow");
}

// Turning it off does not widen the padding of a field under 48 wide.
void TextField::SetNarrowPadding(bool on) {
  narrowPadding_ = on;
  Event_Resized();
}

std::string TextField::Text() const { return gtk_entry_get_text(E(widget())); }
void TextField::SetText(const std::string& t) {
  settingText_ = true;
  gtk_entry_set_text(E(widget()), t.c_str());
  settingText_ = false;
}

// Text shorter than the mask fits, as it may still be on its way: for "##:##", "" and "12:" fit,
// "12-" fails at its third character and "12:345" is too long.
bool TextField::FitsMask(const std::string& text) const {
  if (mask_.empty()) return true;
  const glong chars = g_utf8_strlen(text.c_str(), -1);
  if (chars > glong(mask_.size())) return false;
  const char* c = text.c_str();
  for (glong i = 0; i < chars; ++i, c = g_utf8_next_char(c)) {
    const gunichar u = g_utf8_get_char(c);
    // Only the ASCII digits pass for "#". The cast keeps a mask byte above 127 from turning
    // negative before it is compared.
    if (mask_[size_t(i)] == '#' ? !(u >= '0' && u <= '9') : u != gunichar(static_cast<unsigned char>(mask_[size_t(i)])))
      return false;
  }
  return true;
}
bool TextField::Masked() const { return !gtk_entry_get_visibility(E(widget())); }
void TextField::SetMasked(bool m) { gtk_entry_set_visibility(E(widget()), !m); }
std::string TextField::Hint() const {
  // GTK gives null when no hint was set, which a std::string cannot be made from.
  const char* h = gtk_entry_get_placeholder_text(E(widget()));
  return h ? h : "";
}
void TextField::SetHint(const std::string& h) { gtk_entry_set_placeholder_text(E(widget()), h.c_str()); }
bool TextField::ReadOnly() const { return !gtk_editable_get_editable(GTK_EDITABLE(widget())); }
void TextField::SetReadOnly(bool r) { gtk_editable_set_editable(GTK_EDITABLE(widget()), !r); }
bool TextField::HasBorder() const { return gtk_entry_get_has_frame(E(widget())); }
void TextField::SetHasBorder(bool b) { gtk_entry_set_has_frame(E(widget()), b); }
void TextField::SetAllowFocusRing(bool on) {
  // One rule for the screen, matching only the fields marked, as for the narrow padding.
  static const bool ringRule = glue::AddScreenStyle(
      "entry.kc-no-focus-ring:focus { border-color: @borders; box-shadow: inset 0 0 0 1px transparent; outline: none; }");
  (void)ringRule;
  focusRing_ = on;
  GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(widget()));
  // The class marks the fields without the ring, so turning the ring on takes the class off.
  if (on) gtk_style_context_remove_class(style, "kc-no-focus-ring");
  else gtk_style_context_add_class(style, "kc-no-focus-ring");
}
TextField::Align TextField::Alignment() const {
  const float x = gtk_entry_get_alignment(E(widget()));
  // GTK keeps a fraction from 0 to 1; the values SetAlignment writes, 0, 0.5 and 1, fall well
  // inside the three bands and read back as set.
  return x < 0.25f ? Align::Left : x > 0.75f ? Align::Right : Align::Center;
}
void TextField::SetAlignment(Align a) {
  gtk_entry_set_alignment(E(widget()), a == Align::Left ? 0.0f : a == Align::Right ? 1.0f : 0.5f);
}
// Text already longer than the new limit is cut to it by GTK.
void TextField::SetMaximumCharactersAllowed(int64_t n) { gtk_entry_set_max_length(E(widget()), int(n)); }

int64_t TextField::SelectionStart() const {
  int s = 0, e = 0;
  // With nothing selected, the caret's place is the start.
  if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(widget()), &s, &e)) return gtk_editable_get_position(GTK_EDITABLE(widget()));
  return s;
}
int64_t TextField::SelectionLength() const {
  int s = 0, e = 0;
  gtk_editable_get_selection_bounds(GTK_EDITABLE(widget()), &s, &e);
  return e - s;
}
std::string TextField::SelectedText() const {
  int s = 0, e = 0;
  if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(widget()), &s, &e)) return {};
  gchar* t = gtk_editable_get_chars(GTK_EDITABLE(widget()), s, e);
  std::string r(t);
  g_free(t);
  return r;
}
// A negative length selects to the end, which GTK writes as -1. Start 2 with length 3 selects
// characters 2 up to 5; length 0 just puts the caret at the start.
void TextField::SetSelection(int64_t start, int64_t length) {
  gtk_editable_select_region(GTK_EDITABLE(widget()), int(start), length < 0 ? -1 : int(start + length));
}

void TextField::SetBackColor(Color c) {
  back_ = c;
  restyle();
}
void TextField::SetTextColor(Color c) {
  text_ = c;
  restyle();
}
void TextField::SetTextSize(double points) {
  size_ = points;
  restyle();
}
void TextField::restyle() {
  // A colour not set goes as null, and size 0 stands for the desktop's.
  glue::SetColourSheet(widget(), "entry", back_ ? &*back_ : nullptr, text_ ? &*text_ : nullptr, size_);
}

void TextField::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "Text") SetText(value);
  else if (key == "Password" || key == "Masked") SetMasked(settings::Flag(value));
  else if (key == "Hint" || key == "CueText") SetHint(value);
  else if (key == "ReadOnly") SetReadOnly(settings::Flag(value));
  else if (key == "TextSize" || key == "FontSize") SetTextSize(settings::Number(value));
  else if (key == "TextFont" || key == "FontName") {
    // "System" is the desktop's font, "SmallSystem" its smaller size.
    PangoAttrList* attrs = pango_attr_list_new();
    if (value == "SmallSystem") pango_attr_list_insert(attrs, pango_attr_scale_new(PANGO_SCALE_SMALL));
    else if (!value.empty() && value != "System") pango_attr_list_insert(attrs, pango_attr_family_new(value.c_str()));
    // This replaces the whole list, so "System" or an empty name, which leave it empty, take off a
    // font set before. The entry holds its own reference, hence the unref.
    gtk_entry_set_attributes(E(widget()), attrs);
    pango_attr_list_unref(attrs);
  } else if (key == "TextColor") SetTextColor(settings::ColorValue(value));
  else if (key == "BackColor") SetBackColor(settings::ColorValue(value));
  else if (key == "LimitText" || key == "MaximumCharactersAllowed") SetMaximumCharactersAllowed(settings::Integer(value));
  else if (key == "ValidationMask") SetValidationMask(value);
  else if (key == "HasBorder") SetHasBorder(settings::Flag(value));
  else if (key == "AllowFocusRing") SetAllowFocusRing(settings::Flag(value));
  else if (key == "SpellCheck") SetSpellCheck(settings::Flag(value));
  else Control::ApplySetting(key, value);
}

}  // namespace fw

namespace fw {

// With a hint 60 pixels wide, padding of 8 and a border of 1 on each side, the answer is 60 + 16 +
// 2 + 1 = 79.
int64_t HintNeededWidth(const TextField& field) {
  GtkWidget* w = GTK_WIDGET(field.Handle());
  if (!GTK_IS_ENTRY(w)) return field.Width();
  const gchar* hint = gtk_entry_get_placeholder_text(GTK_ENTRY(w));
  PangoLayout* layout = gtk_widget_create_pango_layout(w, hint ? hint : "");
  // A font set through ApplySetting lives in these attributes, not in the widget's style, so the
  // layout needs them to measure the hint as drawn.
  if (PangoAttrList* attrs = gtk_entry_get_attributes(GTK_ENTRY(w))) pango_layout_set_attributes(layout, attrs);
  int pw = 0, ph = 0;
  pango_layout_get_pixel_size(layout, &pw, &ph);
  g_object_unref(layout);
  GtkStyleContext* style = gtk_widget_get_style_context(w);
  const GtkStateFlags state = gtk_style_context_get_state(style);
  GtkBorder pad {}, border {};
  gtk_style_context_get_padding(style, state, &pad);
  gtk_style_context_get_border(style, state, &border);
  // A pixel for the caret at the text's end.
  return pw + pad.left + pad.right + border.left + border.right + 1;
}

}  // namespace fw
