/*
 * Shows a piece of text in a GtkLabel, bare or inside an event box that receives mouse presses,
 * and measures text for layout. The style setters store their value and call restyle, which builds
 * the label's whole attribute list anew. Measuring reads that same list back, so sizes follow the
 * current font. The text is kept as it was given, and doubled ampersands are reduced only on the
 * way to the screen or the measurement.
 */
#include "platform/gui/Label.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/gui/ControlSettings.h"
#include "platform/gui/LabelMeasure.h"
#include "platform/gui/MenuItem.h"
#include "platform/loop/Loop.h"

namespace fw {

namespace {
GtkLabel* L(void* w) { return GTK_LABEL(w); }
}

struct Label::Glue {
  // Disabled by itself or with what holds it.
  static void stateChanged(GtkWidget* w, GtkStateFlags before, gpointer p) {
    // The signal also fires for hover, focus and other flags, so only a flip of the insensitive
    // one leads to a restyle. The signal hands over the old flags; the new ones are read from the
    // widget.
    const bool was = before & GTK_STATE_FLAG_INSENSITIVE, is = gtk_widget_get_state_flags(w) & GTK_STATE_FLAG_INSENSITIVE;
    auto* label = static_cast<Label*>(p);
    if (was != is && label->hasColor_) label->restyle();
  }
  static gboolean press(GtkWidget*, GdkEventButton* e, gpointer p) {
    bool handled = false;
    // A double click also sends a GDK_2BUTTON_PRESS through this signal, after its two plain
    // presses; letting it through would report a third press.
    if (e->type == GDK_BUTTON_PRESS)
      Guarded([&] { handled = static_cast<Label*>(p)->Event_MouseDown(int64_t(e->x), int64_t(e->y)); });
    return handled;
  }
};

Label::Label() : Control(gtk_label_new("")) {
  gtk_label_set_xalign(L(widget()), 0);
  gtk_label_set_yalign(L(widget()), 0);
  gtk_label_set_ellipsize(L(widget()), PANGO_ELLIPSIZE_END);
  g_signal_connect(widget(), "state-flags-changed", G_CALLBACK(Glue::stateChanged), this);
}

// A GtkLabel has no window to receive presses, so an event box around it does. Its window is kept
// invisible so that what lies behind still shows. The inner label needs its own show call, as
// showing the box alone leaves it hidden.
Label::Label(TakesMouseDown) : Control(gtk_label_new(""), gtk_event_box_new()) {
  auto* box = GTK_WIDGET(Handle());
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
  gtk_container_add(GTK_CONTAINER(box), GTK_WIDGET(widget()));
  gtk_widget_show(GTK_WIDGET(widget()));
  gtk_label_set_xalign(L(widget()), 0);
  gtk_label_set_yalign(L(widget()), 0);
  gtk_label_set_ellipsize(L(widget()), PANGO_ELLIPSIZE_END);
  gtk_widget_add_events(box, GDK_BUTTON_PRESS_MASK);
  g_signal_connect(box, "button-press-event", G_CALLBACK(Glue::press), this);
  g_signal_connect(widget(), "state-flags-changed", G_CALLBACK(Glue::stateChanged), this);
}

// The handlers carry this object as their data, so they must go before it does, even if the
// widgets live on. In the bare form both handles are one widget, and one pass is enough.
Label::~Label() {
  g_signal_handlers_disconnect_matched(widget(), G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  if (Handle() != widget()) g_signal_handlers_disconnect_matched(Handle(), G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
}

namespace {
// Each pair of ampersands becomes one and a single one stays: "A && B" shows "A & B", and "&&&"
// shows "&&". Going byte by byte is sound in UTF-8, where '&' is never part of a longer character.
std::string shownText(const std::string& t) {
  std::string shown;
  shown.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    shown += t[i];
    if (t[i] == '&' && i + 1 < t.size() && t[i + 1] == '&') ++i;
  }
  return shown;
}
}  // namespace

std::string Label::Text() const { return text_; }
std::string Label::LiteralText(const std::string& text) { return MenuItem::LiteralCaption(text); }
void Label::SetText(const std::string& t) {
  text_ = t;
  gtk_label_set_text(L(widget()), shownText(t).c_str());
}

namespace {
GtkWidget* labelWidget(const Label& label) {
  GtkWidget* w = GTK_WIDGET(label.Handle());
  if (GTK_IS_EVENT_BOX(w)) w = gtk_bin_get_child(GTK_BIN(w));  // a label that takes presses
  return w;
}
// The text laid out in the label's font, wrapped at wrapWidth when that is above 0.
void measure(const Label& label, const std::string& text, int64_t wrapWidth, int64_t& width, int64_t& height) {
  GtkWidget* w = labelWidget(label);
  // The label's own padding and margins come around the text.
  GtkStyleContext* style = gtk_widget_get_style_context(w);
  GtkBorder pad {}, margin {};
  gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &pad);
  gtk_style_context_get_margin(style, gtk_style_context_get_state(style), &margin);
  const int aroundW = pad.left + pad.right + margin.left + margin.right;
  // A layout of its own lets any text be measured without touching the one on screen.
  PangoLayout* layout = gtk_widget_create_pango_layout(w, shownText(text).c_str());
  // Without these attributes bold or enlarged text would be measured in the plain font.
  if (PangoAttrList* attrs = gtk_label_get_attributes(GTK_LABEL(w))) pango_layout_set_attributes(layout, attrs);
  if (wrapWidth > 0) {
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // The wrap width includes padding and margins, so they come off first: 200 with 10 around
    // leaves 190 pixels. The floor of 1 matters because Pango takes a width of -1 as no wrapping.
    pango_layout_set_width(layout, int(std::max<int64_t>(wrapWidth - aroundW, 1)) * PANGO_SCALE);
  }
  int pw = 0, ph = 0;
  pango_layout_get_pixel_size(layout, &pw, &ph);
  g_object_unref(layout);
  width = pw + aroundW;
  height = ph + pad.top + pad.bottom + margin.top + margin.bottom;
}
}  // namespace

void MeasureLabelText(const Label& label, const std::string& text, int64_t& width, int64_t& height) {
  measure(label, text, 0, width, height);
}

// Wraps at the given width whether or not the label itself is set to wrap; a width of 0 or less
// measures it unwrapped.
int64_t LabelNeededHeight(const Label& label, int64_t width) {
  int64_t w = 0, h = 0;
  measure(label, label.Text(), width, w, h);
  return h;
}

bool LabelWraps(const Label& label) { return gtk_label_get_line_wrap(GTK_LABEL(labelWidget(label))); }

int64_t LabelNeededWidth(const Label& label) {
  int64_t w = 0, h = 0;
  MeasureLabelText(label, label.Text(), w, h);
  return w;
}
void Label::SetTextColor(Color c) { color_ = c; hasColor_ = true; restyle(); }
void Label::SetBold(bool b) { bold_ = b; restyle(); }
void Label::SetItalic(bool i) { italic_ = i; restyle(); }
// A size of 0 or less adds no size attribute, which returns the label to its inherited size.
void Label::SetTextSize(double points) { size_ = points; restyle(); }
void Label::SetTextFont(const std::string& family) { font_ = family; restyle(); }

// The new list replaces the old one entirely, so every style in force must be added again, and one
// is switched off by leaving it out.
void Label::restyle() {
  PangoAttrList* attrs = pango_attr_list_new();
  if (hasColor_) {
    // Pango's channels have 16 bits: times 257, 255 becomes 65535 and 0 stays 0.
    pango_attr_list_insert(attrs, pango_attr_foreground_new(color_.red * 257, color_.green * 257, color_.blue * 257));
    // The own colour hides the desktop's disabled look: half strength stands in for it.
    if (gtk_widget_get_state_flags(GTK_WIDGET(widget())) & GTK_STATE_FLAG_INSENSITIVE)
      pango_attr_list_insert(attrs, pango_attr_foreground_alpha_new(32768));
  }
  if (bold_) pango_attr_list_insert(attrs, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
  if (italic_) pango_attr_list_insert(attrs, pango_attr_style_new(PANGO_STYLE_ITALIC));
  if (size_ > 0) pango_attr_list_insert(attrs, pango_attr_size_new(int(size_ * PANGO_SCALE)));
  // The two system names stand for the desktop's font, so they are not passed to Pango as
  // families.
  if (!font_.empty() && font_ != "System" && font_ != "SmallSystem")
    pango_attr_list_insert(attrs, pango_attr_family_new(font_.c_str()));
  // The small font is the desktop's smaller size: a size given in points is already its size.
  if (font_ == "SmallSystem" && size_ <= 0) pango_attr_list_insert(attrs, pango_attr_scale_new(PANGO_SCALE_SMALL));
  gtk_label_set_attributes(L(widget()), attrs);
  // The label holds its own reference to the list; this drops the one from its creation.
  pango_attr_list_unref(attrs);
}

// The x alignment places the text as a block within the widget, and justification lines up its
// lines with each other; text of several lines needs both.
void Label::SetAlignment(Align a) {
  gtk_label_set_xalign(L(widget()), a == Align::Left ? 0.0f : a == Align::Center ? 0.5f : 1.0f);
  gtk_label_set_justify(L(widget()), a == Align::Left ? GTK_JUSTIFY_LEFT : a == Align::Center ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_RIGHT);
}

// Ellipsizing goes off with wrapping on, as it would cut text short instead of letting it run on
// to further lines.
void Label::SetMultiline(bool m) {
  gtk_label_set_line_wrap(L(widget()), m);
  gtk_label_set_ellipsize(L(widget()), m ? PANGO_ELLIPSIZE_NONE : PANGO_ELLIPSIZE_END);
}

bool Label::Selectable() const { return gtk_label_get_selectable(L(widget())); }
void Label::SetSelectable(bool s) {
  gtk_label_set_selectable(L(widget()), s);
  // GTK makes a label focusable when it becomes selectable, so this has to come after that call.
  gtk_widget_set_can_focus(GTK_WIDGET(widget()), FALSE);
}
// The bounds count characters, not bytes, and are converted before cutting: in "é=1", characters 1
// to 2 are bytes 2 to 3. The text is the one shown, with doubled ampersands already reduced.
std::string Label::SelectedText() const {
  int start = 0, end = 0;
  if (!gtk_label_get_selection_bounds(L(widget()), &start, &end) || end <= start) return "";
  const char* text = gtk_label_get_text(L(widget()));
  const char* from = g_utf8_offset_to_pointer(text, start);
  return std::string(from, g_utf8_offset_to_pointer(text, end) - from);
}

// An alignment other than "Center" or "Right" counts as left, and keys not known here go on to
// Control.
void Label::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "Text" || key == "Caption") SetText(value);
  else if (key == "TextColor") SetTextColor(settings::ColorValue(value));
  else if (key == "Bold") SetBold(settings::Flag(value));
  else if (key == "Italic") SetItalic(settings::Flag(value));
  else if (key == "TextSize" || key == "FontSize") SetTextSize(settings::Number(value));
  else if (key == "TextFont" || key == "FontName") SetTextFont(value);
  else if (key == "Multiline") SetMultiline(settings::Flag(value));
  else if (key == "Alignment")
    SetAlignment(value == "Center" ? Align::Center : value == "Right" ? Align::Right : Align::Left);
  else Control::ApplySetting(key, value);
}

}  // namespace fw
