#include "platform/gui/Label.h"

#include <gtk/gtk.h>

#include "platform/gui/ControlSettings.h"
#include "platform/gui/LabelMeasure.h"

namespace fw {

namespace {
GtkLabel* L(void* w) { return GTK_LABEL(w); }
}

Label::Label() : Control(gtk_label_new("")) {
  gtk_label_set_xalign(L(widget()), 0);
  gtk_label_set_yalign(L(widget()), 0);
  gtk_label_set_ellipsize(L(widget()), PANGO_ELLIPSIZE_END);
}

namespace {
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
void Label::SetText(const std::string& t) {
  text_ = t;
  gtk_label_set_text(L(widget()), shownText(t).c_str());
}

void MeasureLabelText(const Label& label, const std::string& text, int64_t& width, int64_t& height) {
  GtkWidget* w = GTK_WIDGET(label.Handle());
  PangoLayout* layout = gtk_widget_create_pango_layout(w, shownText(text).c_str());
  if (PangoAttrList* attrs = gtk_label_get_attributes(GTK_LABEL(w))) pango_layout_set_attributes(layout, attrs);
  int pw = 0, ph = 0;
  pango_layout_get_pixel_size(layout, &pw, &ph);
  g_object_unref(layout);
  // The label's own padding and margins come around the text.
  GtkStyleContext* style = gtk_widget_get_style_context(w);
  GtkBorder pad {}, margin {};
  gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &pad);
  gtk_style_context_get_margin(style, gtk_style_context_get_state(style), &margin);
  width = pw + pad.left + pad.right + margin.left + margin.right;
  height = ph + pad.top + pad.bottom + margin.top + margin.bottom;
}

int64_t LabelNeededWidth(const Label& label) {
  int64_t w = 0, h = 0;
  MeasureLabelText(label, label.Text(), w, h);
  return w;
}
void Label::SetTextColor(Color c) { color_ = c; hasColor_ = true; restyle(); }
void Label::SetBold(bool b) { bold_ = b; restyle(); }
void Label::SetItalic(bool i) { italic_ = i; restyle(); }
void Label::SetTextSize(double points) { size_ = points; restyle(); }
void Label::SetTextFont(const std::string& family) { font_ = family; restyle(); }

void Label::restyle() {
  PangoAttrList* attrs = pango_attr_list_new();
  if (hasColor_) pango_attr_list_insert(attrs, pango_attr_foreground_new(color_.red * 257, color_.green * 257, color_.blue * 257));
  if (bold_) pango_attr_list_insert(attrs, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
  if (italic_) pango_attr_list_insert(attrs, pango_attr_style_new(PANGO_STYLE_ITALIC));
  if (size_ > 0) pango_attr_list_insert(attrs, pango_attr_size_new(int(size_ * PANGO_SCALE)));
  if (!font_.empty() && font_ != "System" && font_ != "SmallSystem")
    pango_attr_list_insert(attrs, pango_attr_family_new(font_.c_str()));
  if (font_ == "SmallSystem") pango_attr_list_insert(attrs, pango_attr_scale_new(PANGO_SCALE_SMALL));
  gtk_label_set_attributes(L(widget()), attrs);
  pango_attr_list_unref(attrs);
}

void Label::SetAlignment(Align a) {
  gtk_label_set_xalign(L(widget()), a == Align::Left ? 0.0f : a == Align::Center ? 0.5f : 1.0f);
  gtk_label_set_justify(L(widget()), a == Align::Left ? GTK_JUSTIFY_LEFT : a == Align::Center ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_RIGHT);
}

void Label::SetMultiline(bool m) {
  gtk_label_set_line_wrap(L(widget()), m);
  gtk_label_set_ellipsize(L(widget()), m ? PANGO_ELLIPSIZE_NONE : PANGO_ELLIPSIZE_END);
}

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
