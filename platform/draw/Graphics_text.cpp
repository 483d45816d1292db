// Graphics: fonts, text measuring and drawing.
//
// Measuring happens on one shared context, independent of any surface, so a width can
// be cached per font and text: some callers measure a text one character at a time.
// Drawing uses the same font options (no hinting of metrics, unrounded glyph positions)
// so that drawn text is as wide as measured and a text is the sum of its parts up to
// kerning.
#include <pango/pangocairo.h>

#include <unordered_map>

#include "platform/draw/Fonts.h"
#include "platform/draw/GraphicsImpl.h"

namespace fw {

namespace {
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
}  // namespace

// Entries live as long as the program: a program uses a handful of fonts.
struct FontEntry {
  PangoFontDescription* desc = nullptr;
  PangoLayout* layout = nullptr;  // on the measuring context
  double ascent = 0, height = 0;
  std::unordered_map<std::string, double, StringHash, std::equal_to<>> widths;
};

namespace {

constexpr size_t kMaxCachedWidths = 20000;

// The font of a surface's text settings (family resolved, size 0 the default).
PangoFontDescription* newFontDescription(const std::string& font, double size, bool bold, bool italic) {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, Fonts::Resolve(font).c_str());
  pango_font_description_set_absolute_size(d, (size > 0 ? size : Fonts::DefaultTextSize()) * PANGO_SCALE);
  pango_font_description_set_weight(d, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

// Font options both measuring and drawing use, so that drawn text is as wide as measured.
void applyTextOptions(PangoContext* context, bool antiAlias) {
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, antiAlias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, o);
  cairo_font_options_destroy(o);
  pango_context_set_round_glyph_positions(context, FALSE);
}

PangoContext* measuringContext() {
  static PangoContext* context = [] {
    PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
    applyTextOptions(c, true);
    return c;
  }();
  return context;
}

FontEntry& fontFor(const std::string& font, double size, bool bold, bool italic) {
  static std::unordered_map<std::string, FontEntry> fonts;
  std::string key = font + '\n' + std::to_string(size) + (bold ? "b" : "") + (italic ? "i" : "");
  auto [it, added] = fonts.try_emplace(key);
  FontEntry& e = it->second;
  if (added) {
    e.desc = newFontDescription(font, size, bold, italic);
    e.layout = pango_layout_new(measuringContext());
    pango_layout_set_font_description(e.layout, e.desc);
    pango_layout_set_text(e.layout, "Xg", -1);
    PangoRectangle logical;
    pango_layout_get_extents(e.layout, nullptr, &logical);
    e.ascent = double(pango_layout_get_baseline(e.layout)) / PANGO_SCALE;
    e.height = double(logical.height) / PANGO_SCALE;
  }
  return e;
}

// Pango wants valid UTF-8; text from the network may not be. Bad bytes become U+FFFD.
void setLayoutText(PangoLayout* layout, std::string_view text) {
  if (g_utf8_validate(text.data(), gssize(text.size()), nullptr)) {
    pango_layout_set_text(layout, text.data(), int(text.size()));
    return;
  }
  gchar* valid = g_utf8_make_valid(text.data(), gssize(text.size()));
  pango_layout_set_text(layout, valid, -1);
  g_free(valid);
}

}  // namespace

FontEntry& Graphics::Impl::font(const Graphics& g) {
  if (!fontEntry || fontName != g.textFont_ || fontSize != g.textSize_ || fontBold != g.bold_ ||
      fontItalic != g.italic_) {
    fontEntry = &fontFor(g.textFont_, g.textSize_, g.bold_, g.italic_);
    fontName = g.textFont_, fontSize = g.textSize_, fontBold = g.bold_, fontItalic = g.italic_;
  }
  return *fontEntry;
}

double Graphics::TextWidth(std::string_view text) const {
  if (text.empty()) return 0;
  FontEntry& e = impl_->font(*this);
  if (auto it = e.widths.find(text); it != e.widths.end()) return it->second;
  setLayoutText(e.layout, text);
  PangoRectangle logical;
  pango_layout_get_extents(e.layout, nullptr, &logical);
  double width = double(logical.width) / PANGO_SCALE;
  if (e.widths.size() >= kMaxCachedWidths) e.widths.clear();
  e.widths.emplace(std::string(text), width);
  return width;
}

double Graphics::TextAscent() const { return impl_->font(*this).ascent; }
double Graphics::TextHeight() const { return impl_->font(*this).height; }

PangoLayout* Graphics::Impl::layoutFor(const Graphics& g, std::string_view text, double wrapWidth, bool condense) {
  if (!pango) pango = pango_cairo_create_context(cr);
  applyTextOptions(pango, g.antiAlias_);
  pango_cairo_update_context(cr, pango);
  if (!layout) layout = pango_layout_new(pango);
  pango_layout_context_changed(layout);
  pango_layout_set_font_description(layout, font(g).desc);
  setLayoutText(layout, text);
  bool limited = wrapWidth > 0;
  pango_layout_set_width(layout, limited ? int(wrapWidth * PANGO_SCALE) : -1);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_ellipsize(layout, limited && condense ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
  PangoAttrList* attrs = pango_attr_list_new();
  if (g.underline_) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  return layout;
}

void Graphics::DrawString(std::string_view text, double x, double y, double wrapWidth, bool condense) {
  if (text.empty()) return;
  cairo_t* cr = impl_->begin(*this);
  if (!impl_->setColor(*this)) return;
  PangoLayout* layout = impl_->layoutFor(*this, text, wrapWidth, condense);
  cairo_move_to(cr, x, y - double(pango_layout_get_baseline(layout)) / PANGO_SCALE);
  pango_cairo_show_layout(cr, layout);
  cairo_new_path(cr);
}

}  // namespace fw
