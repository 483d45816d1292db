#include "platform/gui/TextArea.h"

#include <gtk/gtk.h>

#include "platform/gui/ControlSettings.h"
#include "platform/gui/GuiGlue.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Mouse.h"
#include "platform/loop/Loop.h"

namespace fw {

namespace {
GtkTextView* V(void* w) { return GTK_TEXT_VIEW(w); }
GtkTextBuffer* B(void* w) { return gtk_text_view_get_buffer(GTK_TEXT_VIEW(w)); }

GtkTextTag* tagFor(GtkTextBuffer* b, const TextStyle& s) {
  GtkTextTag* t = gtk_text_buffer_create_tag(b, nullptr, nullptr);
  if (s.color) {
    GdkRGBA c { s.color->red / 255.0, s.color->green / 255.0, s.color->blue / 255.0, 1.0 };
    g_object_set(t, "foreground-rgba", &c, nullptr);
  }
  if (s.bold) g_object_set(t, "weight", *s.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL, nullptr);
  if (s.italic) g_object_set(t, "style", *s.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL, nullptr);
  if (s.underline) g_object_set(t, "underline", *s.underline ? PANGO_UNDERLINE_SINGLE : PANGO_UNDERLINE_NONE, nullptr);
  if (s.font) g_object_set(t, "family", s.font->c_str(), nullptr);
  if (s.size && *s.size > 0) g_object_set(t, "size-points", *s.size, nullptr);
  return t;
}

GtkTextIter iterAt(GtkTextBuffer* b, int64_t pos) {
  GtkTextIter it;
  gtk_text_buffer_get_iter_at_offset(b, &it, int(pos));
  return it;
}

// The attributes in force at a character, from the tags applied there (later tags win).
GtkTextAttributes* attributesAt(GtkTextView* v, int64_t pos) {
  GtkTextIter it = iterAt(gtk_text_view_get_buffer(v), pos);
  GtkTextAttributes* a = gtk_text_view_get_default_attributes(v);
  gtk_text_iter_get_attributes(&it, a);
  return a;
}
}  // namespace

struct TextArea::Glue {
  static gboolean key(GtkWidget*, GdkEventKey* e, gpointer p) {
    bool handled = false;
    Guarded([&] {
      std::string k = glue::KeyText(e);
      if (!k.empty()) handled = static_cast<TextArea*>(p)->Event_KeyDown(k);
    });
    return handled;
  }
  static void changed(GtkTextBuffer*, gpointer p) { Guarded([&] { static_cast<TextArea*>(p)->Event_TextChange(); }); }
  static void markSet(GtkTextBuffer*, GtkTextIter*, GtkTextMark* m, gpointer p) {
    if (g_strcmp0(gtk_text_mark_get_name(m), "insert") == 0)
      Guarded([&] { static_cast<TextArea*>(p)->Event_SelChange(); });
  }
  static void inserted(GtkTextBuffer* b, GtkTextIter* end, gchar* text, gint len, gpointer p) {
    auto* self = static_cast<TextArea*>(p);
    const TextStyle& s = self->typing_;
    if (!(s.color || s.bold || s.underline || s.italic || s.font || s.size)) return;
    GtkTextIter start = *end;
    gtk_text_iter_backward_chars(&start, int(g_utf8_strlen(text, len)));
    gtk_text_buffer_apply_tag(b, tagFor(b, s), &start, end);
  }
  static gboolean press(GtkWidget*, GdkEventButton* e, gpointer p) {
    bool handled = false;
    if (e->type != GDK_BUTTON_PRESS) return FALSE;
    auto* self = static_cast<TextArea*>(p);
    Guarded([&] { handled = self->Event_MouseDown(int64_t(e->x), int64_t(e->y)); });
    if (!handled && e->button == 3) {
      // Our own menu in place of GTK's when the area builds one; it pops up once the
      // press is over. An area that builds none keeps GTK's.
      auto menu = MenuItem::Create("ContextualMenu");
      bool show = false;
      Guarded([&] { show = self->Event_ConstructContextualMenu(*menu, int64_t(e->x), int64_t(e->y)); });
      if (show && menu->Count() > 0) {
        std::weak_ptr<Control> weak = self->shared_from_this();
        CallLater(0, [weak, menu] {
          if (auto c = weak.lock()) static_cast<TextArea*>(c.get())->popUp(*menu);
        });
        handled = true;
      }
    }
    return handled;
  }
};

TextArea::TextArea() : Control(gtk_text_view_new(), gtk_scrolled_window_new(nullptr, nullptr)) {
  auto* sw = GTK_WIDGET(Handle());
  gtk_container_add(GTK_CONTAINER(sw), GTK_WIDGET(widget()));
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(sw), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(sw), GTK_SHADOW_IN);
  gtk_widget_show(GTK_WIDGET(widget()));
  gtk_text_view_set_wrap_mode(V(widget()), GTK_WRAP_WORD_CHAR);
  g_signal_connect(widget(), "key-press-event", G_CALLBACK(Glue::key), this);
  g_signal_connect(widget(), "button-press-event", G_CALLBACK(Glue::press), this);
  g_signal_connect(B(widget()), "changed", G_CALLBACK(Glue::changed), this);
  g_signal_connect(B(widget()), "mark-set", G_CALLBACK(Glue::markSet), this);
  g_signal_connect_after(B(widget()), "insert-text", G_CALLBACK(Glue::inserted), this);
}

TextArea::~TextArea() {
  g_signal_handlers_disconnect_matched(B(widget()), G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
}

std::string TextArea::Text() const {
  GtkTextIter s, e;
  gtk_text_buffer_get_bounds(B(widget()), &s, &e);
  gchar* t = gtk_text_buffer_get_text(B(widget()), &s, &e, TRUE);
  std::string r(t);
  g_free(t);
  return r;
}

void TextArea::SetText(const std::string& t) { gtk_text_buffer_set_text(B(widget()), t.c_str(), int(t.size())); }

void TextArea::AppendText(const std::string& t, const TextStyle& style) {
  const int64_t start = Length();
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(B(widget()), &end);
  gtk_text_buffer_insert(B(widget()), &end, t.c_str(), int(t.size()));
  if (style.color || style.bold || style.underline || style.italic || style.font || style.size)
    SetStyle(start, Length() - start, style);
}

int64_t TextArea::Length() const { return gtk_text_buffer_get_char_count(B(widget())); }

void TextArea::SetStyle(int64_t start, int64_t length, const TextStyle& style) {
  GtkTextIter s = iterAt(B(widget()), start), e = iterAt(B(widget()), start + length);
  gtk_text_buffer_apply_tag(B(widget()), tagFor(B(widget()), style), &s, &e);
}

bool TextArea::ReadOnly() const { return !gtk_text_view_get_editable(V(widget())); }
void TextArea::SetReadOnly(bool r) {
  gtk_text_view_set_editable(V(widget()), !r);
  gtk_text_view_set_cursor_visible(V(widget()), !r);
}
void TextArea::SetMultiline(bool wrap) { gtk_text_view_set_wrap_mode(V(widget()), wrap ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE); }

void TextArea::SetBackColor(Color c) {
  backColor_ = c;
  glue::SetColourSheet(widget(), "textview text", &*backColor_, hasTextColor_ ? &textColor_ : nullptr);
}

void TextArea::SetTextColor(Color c) {
  textColor_ = c;
  hasTextColor_ = true;
  glue::SetColourSheet(widget(), "textview text", backColor_ ? &*backColor_ : nullptr, &textColor_);
}

void TextArea::SetTextFont(const std::string& family, double size) {
  PangoFontDescription* d = pango_font_description_new();
  if (!family.empty() && family != "System" && family != "SmallSystem") pango_font_description_set_family(d, family.c_str());
  if (size > 0) pango_font_description_set_size(d, int(size * PANGO_SCALE));
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_widget_override_font(GTK_WIDGET(widget()), d);
  G_GNUC_END_IGNORE_DEPRECATIONS
  pango_font_description_free(d);
}

int64_t TextArea::SelectionStart() const {
  GtkTextIter s, e;
  gtk_text_buffer_get_selection_bounds(B(widget()), &s, &e);
  return gtk_text_iter_get_offset(&s);
}
int64_t TextArea::SelectionLength() const {
  GtkTextIter s, e;
  gtk_text_buffer_get_selection_bounds(B(widget()), &s, &e);
  return gtk_text_iter_get_offset(&e) - gtk_text_iter_get_offset(&s);
}
std::string TextArea::SelectedText() const {
  GtkTextIter s, e;
  if (!gtk_text_buffer_get_selection_bounds(B(widget()), &s, &e)) return {};
  gchar* t = gtk_text_buffer_get_text(B(widget()), &s, &e, TRUE);
  std::string r(t);
  g_free(t);
  return r;
}
void TextArea::SetSelection(int64_t start, int64_t length) {
  GtkTextIter s = iterAt(B(widget()), start), e = iterAt(B(widget()), start + std::max<int64_t>(length, 0));
  gtk_text_buffer_select_range(B(widget()), &e, &s);
  typing_ = {};
}

Color TextArea::CharTextColor(int64_t pos) const {
  GtkTextAttributes* a = attributesAt(V(widget()), pos);
  const GdkRGBA* fg = a->appearance.rgba[1];
  Color c = textColor_;
  if (fg) c = Color::RGB(int(fg->red * 255 + 0.5), int(fg->green * 255 + 0.5), int(fg->blue * 255 + 0.5));
  gtk_text_attributes_unref(a);
  return c;
}

Color TextArea::SelectionTextColor() const {
  if (SelectionLength() == 0 && typing_.color) return *typing_.color;
  return CharTextColor(SelectionStart());
}
bool TextArea::SelectionBold() const {
  if (SelectionLength() == 0 && typing_.bold) return *typing_.bold;
  GtkTextAttributes* a = attributesAt(V(widget()), SelectionStart());
  bool b = pango_font_description_get_weight(a->font) >= PANGO_WEIGHT_BOLD;
  gtk_text_attributes_unref(a);
  return b;
}
bool TextArea::SelectionUnderline() const {
  if (SelectionLength() == 0 && typing_.underline) return *typing_.underline;
  GtkTextAttributes* a = attributesAt(V(widget()), SelectionStart());
  bool u = a->appearance.underline != PANGO_UNDERLINE_NONE;
  gtk_text_attributes_unref(a);
  return u;
}

void TextArea::applyAtSelection(const TextStyle& s) {
  if (SelectionLength() == 0) {
    if (s.color) typing_.color = s.color;
    if (s.bold) typing_.bold = s.bold;
    if (s.underline) typing_.underline = s.underline;
    return;
  }
  SetStyle(SelectionStart(), SelectionLength(), s);
}
void TextArea::SetSelectionTextColor(Color c) { TextStyle s; s.color = c; applyAtSelection(s); }
void TextArea::SetSelectionBold(bool b) { TextStyle s; s.bold = b; applyAtSelection(s); }
void TextArea::SetSelectionUnderline(bool u) { TextStyle s; s.underline = u; applyAtSelection(s); }

int64_t TextArea::CharPosAtXY(int64_t x, int64_t y) const {
  int bx = 0, by = 0;
  gtk_text_view_window_to_buffer_coords(V(widget()), GTK_TEXT_WINDOW_WIDGET, int(x), int(y), &bx, &by);
  GtkTextIter it;
  gtk_text_view_get_iter_at_location(V(widget()), &it, bx, by);
  return gtk_text_iter_get_offset(&it);
}

void TextArea::Copy() {
  gtk_text_buffer_copy_clipboard(B(widget()), gtk_widget_get_clipboard(GTK_WIDGET(widget()), GDK_SELECTION_CLIPBOARD));
}

void TextArea::Paste() {
  gtk_text_buffer_paste_clipboard(B(widget()), gtk_widget_get_clipboard(GTK_WIDGET(widget()), GDK_SELECTION_CLIPBOARD),
                                  nullptr, gtk_text_view_get_editable(V(widget())));
}

void TextArea::SetSelectedText(const std::string& t) {
  GtkTextBuffer* b = B(widget());
  gtk_text_buffer_delete_selection(b, TRUE, TRUE);
  gtk_text_buffer_insert_at_cursor(b, t.data(), int(t.size()));
}

int64_t TextArea::ScrollPosition() const {
  if (!gtk_widget_get_mapped(GTK_WIDGET(widget()))) return scrollLine_;
  GtkAdjustment* adj = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(widget()));
  GtkTextIter it;
  int top = 0;
  gtk_text_view_get_line_at_y(V(widget()), &it, int(gtk_adjustment_get_value(adj)), &top);
  return gtk_text_iter_get_line(&it);
}

void TextArea::SetScrollPosition(int64_t line) {
  scrollLine_ = std::max<int64_t>(0, line);
  GtkTextIter it;
  gtk_text_buffer_get_iter_at_line(B(widget()), &it, int(scrollLine_));
  int y = 0, height = 0;
  gtk_text_view_get_line_yrange(V(widget()), &it, &y, &height);
  GtkAdjustment* adj = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(widget()));
  const double most = gtk_adjustment_get_upper(adj) - gtk_adjustment_get_page_size(adj);
  gtk_adjustment_set_value(adj, std::min(double(y), std::max(0.0, most)));
}

void TextArea::ShowContextualMenu(int64_t x, int64_t y) {
  auto menu = MenuItem::Create("ContextualMenu");
  if (Event_ConstructContextualMenu(*menu, x, y) && menu->Count() > 0) popUp(*menu);
}

void TextArea::popUp(MenuItem& menu) {
  if (auto chosen = menu.PopUp()) Event_ContextualMenuAction(*chosen);
}

void TextArea::ScrollToEnd() {
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(B(widget()), &end);
  GtkTextMark* m = gtk_text_buffer_create_mark(B(widget()), nullptr, &end, FALSE);
  gtk_text_view_scroll_mark_onscreen(V(widget()), m);
  gtk_text_buffer_delete_mark(B(widget()), m);
}

void TextArea::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "Text") SetText(value);
  else if (key == "ReadOnly") SetReadOnly(settings::Flag(value));
  else if (key == "Multiline") SetMultiline(settings::Flag(value));
  else if (key == "BackColor") SetBackColor(settings::ColorValue(value));
  else if (key == "TextColor") SetTextColor(settings::ColorValue(value));
  else if (key == "TextFont" || key == "FontName") SetTextFont(value);
  else if (key == "TextSize" || key == "FontSize") SetTextFont({}, settings::Number(value));
  else if (key == "Styled" || key == "ScrollbarVertical") {}
  else Control::ApplySetting(key, value);
}

}  // namespace fw
