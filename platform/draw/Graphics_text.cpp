// Graphics: fonts, text measuring and drawing.
//
// Measuring happens on one shared context, independent of any surface, so a width can
// be cached per font and text: some callers measure a text one character at a time.
// Drawing uses the same font options (no hinting of metrics, unrounded glyph positions)
// so that drawn text is as wide as measured and a text is the sum of its parts up to
// kerning.
#include <pango/pangocairo.h>

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/TextCacheBytes.h"
#include "platform/draw/Fonts.h"
#include "platform/draw/GraphicsImpl.h"

namespace fw {

namespace {
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
}  // namespace

// The fonts a room names are endless (a spot's font, a drawn text's), the fonts a desktop
// has are few: the least recently asked entries go past kMaxFonts. A surface holds its
// entry while its settings stay, so a dropped one lives on for it; the shaped lines are
// keyed by the entry's serial, which is never reused.
struct FontEntry {
  uint64_t serial = 0;
  std::string key;
  PangoFontDescription* desc = nullptr;
  PangoLayout* layout = nullptr;  // on the measuring context, made when first measured
  double ascent = -1, height = 0;  // measured when first asked
  std::unordered_map<std::string, double, StringHash, std::equal_to<>> widths;
  size_t widthBytes = 0;

  FontEntry() = default;
  FontEntry(const FontEntry&) = delete;
  FontEntry& operator=(const FontEntry&) = delete;
  ~FontEntry();
};

namespace {

constexpr size_t kMaxCachedWidths = 20000;
constexpr size_t kWidthOverhead = 64;

// What the measured texts of every entry may hold together: texts are keys.
TextCacheBytes& cachedWidthBytes() {
  static TextCacheBytes bytes;
  return bytes;
}

// What the shaped lines of every drawing context may hold together. A line is charged what
// its layout may keep: Pango holds up to about 190 bytes a byte of text (lines of a
// character or two, or scripts of both directions in turn), and a KiB for the layout.
TextCacheBytes& shapedLineBytes() {
  static TextCacheBytes bytes;
  return bytes;
}
size_t shapedBytes(std::string_view text) { return text.size() * 256 + 1024; }
// A text whose layout is never kept: the scratch layout lets it go once drawn.
bool tooLongToKeep(std::string_view text) { return shapedBytes(text) > shapedLineBytes().Bound() / 16; }

void forgetShapedLines(uint64_t serial);

// The font of a surface's text settings (family resolved, size 0 the default).
PangoFontDescription* newFontDescription(const std::string& font, double size, bool bold, bool italic) {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, Fonts::Resolve(font).c_str());
  pango_font_description_set_absolute_size(d, (size > 0 ? size : Fonts::DefaultTextSize(font)) * PANGO_SCALE);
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

// Most recently asked first; kept for the program's life (reachable).
struct FontCache {
  std::list<std::shared_ptr<FontEntry>> order;
  std::unordered_map<std::string_view, std::list<std::shared_ptr<FontEntry>>::iterator> byKey;
  uint64_t nextSerial = 1;
};

FontCache& fontCache() {
  static auto* cache = new FontCache();
  return *cache;
}

std::shared_ptr<FontEntry> fontFor(const std::string& font, double size, bool bold, bool italic) {
  FontCache& cache = fontCache();
  std::string key = font + '\n' + std::to_string(size) + (bold ? "b" : "") + (italic ? "i" : "");
  if (auto it = cache.byKey.find(key); it != cache.byKey.end()) {
    cache.order.splice(cache.order.begin(), cache.order, it->second);
    return *it->second;
  }
  while (cache.order.size() >= Graphics::kMaxFonts) {
    cache.byKey.erase(cache.order.back()->key);
    cache.order.pop_back();
  }
  auto e = std::make_shared<FontEntry>();
  e->serial = cache.nextSerial++;
  e->key = std::move(key);
  e->desc = newFontDescription(font, size, bold, italic);
  cache.order.push_front(e);
  cache.byKey.emplace(e->key, cache.order.begin());
  return e;
}

// Drawing needs only the description: the rest is made when the font is measured, so that
// text drawn in many fonts once each costs no more than its drawing.
PangoLayout* measuringLayout(FontEntry& e) {
  if (!e.layout) {
    e.layout = pango_layout_new(measuringContext());
    pango_layout_set_font_description(e.layout, e.desc);
  }
  return e.layout;
}

FontEntry& measured(FontEntry& e) {
  if (e.ascent >= 0) return e;
  PangoLayout* layout = measuringLayout(e);
  pango_layout_set_text(layout, "Xg", -1);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  e.ascent = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  e.height = double(logical.height) / PANGO_SCALE;
  return e;
}

void clearWidths(FontEntry& e) {
  cachedWidthBytes().Release(e.widthBytes);
  e.widthBytes = 0;
  e.widths.clear();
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

FontEntry::~FontEntry() {
  forgetShapedLines(serial);
  cachedWidthBytes().Release(widthBytes);
  if (layout) g_object_unref(layout);
  if (desc) pango_font_description_free(desc);
}

size_t Graphics::CachedFonts() { return fontCache().order.size(); }

FontEntry& Graphics::Impl::font(const Graphics& g) {
  if (!fontEntry || fontName != g.textFont_ || fontSize != g.textSize_ || fontBold != g.bold_ ||
      fontItalic != g.italic_) {
    fontEntry = fontFor(g.textFont_, g.textSize_, g.bold_, g.italic_);
    fontName = g.textFont_, fontSize = g.textSize_, fontBold = g.bold_, fontItalic = g.italic_;
  }
  return *fontEntry;
}

double Graphics::TextWidth(std::string_view text) const {
  if (text.empty()) return 0;
  FontEntry& e = impl_->font(*this);
  if (auto it = e.widths.find(text); it != e.widths.end()) return it->second;
  PangoLayout* layout = measuringLayout(e);
  setLayoutText(layout, text);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  double width = double(logical.width) / PANGO_SCALE;
  pango_layout_set_text(layout, "", 0);  // a font's layout would keep the last text's lines
  const size_t bytes = text.size() + kWidthOverhead;
  if (!cachedWidthBytes().Admit(bytes, [] {
        for (auto& other : fontCache().order) clearWidths(*other);
      }))
    return width;
  if (e.widths.size() >= kMaxCachedWidths) clearWidths(e);
  e.widths.emplace(std::string(text), width);
  e.widthBytes += bytes;
  return width;
}

double Graphics::TextAscent() const { return measured(impl_->font(*this)).ascent; }
double Graphics::TextHeight() const { return measured(impl_->font(*this)).height; }

namespace {

// A drawing context as pango_cairo_update_context makes it for a cairo context with
// this anti-aliasing, linear transform and target font options. Shared by every surface
// drawing in that state, so the lines shaped on it outlive the surface they were drawn on:
// a chat bubble's picture is new each time, its text often is not.
struct DrawingContext {
  bool antiAlias = true;
  double xx = 1, yx = 0, xy = 0, yy = 1;
  cairo_font_options_t* targetOptions = nullptr;
  PangoContext* context = nullptr;
  PangoLayout* scratch = nullptr;  // wrapped, cut or underlined text, laid out per call
  // Unwrapped lines by font (its serial) and text, shaped once.
  std::unordered_map<uint64_t, std::unordered_map<std::string, PangoLayout*, StringHash, std::equal_to<>>>
      lines;
  size_t lineCount = 0;
  size_t lineBytes = 0;  // their charge in shapedLineBytes()

  void dropLines() {
    for (auto& [font, texts] : lines)
      for (auto& [text, layout] : texts) g_object_unref(layout);
    lines.clear();
    lineCount = 0;
    shapedLineBytes().Release(lineBytes);
    lineBytes = 0;
  }
  ~DrawingContext() {
    dropLines();
    if (scratch) g_object_unref(scratch);
    if (context) g_object_unref(context);
    if (targetOptions) cairo_font_options_destroy(targetOptions);
  }
};

constexpr size_t kMaxDrawingContexts = 8;
constexpr size_t kMaxShapedLines = 1024;

// Kept for the program's life (reachable, as the fonts are).
std::vector<std::unique_ptr<DrawingContext>>& drawingContexts() {
  static auto* contexts = new std::vector<std::unique_ptr<DrawingContext>>();
  return *contexts;
}

// A dropped font's lines go with it.
void forgetShapedLines(uint64_t serial) {
  for (auto& c : drawingContexts()) {
    auto it = c->lines.find(serial);
    if (it == c->lines.end()) continue;
    for (auto& [text, layout] : it->second) {
      g_object_unref(layout);
      shapedLineBytes().Release(shapedBytes(text));
      c->lineBytes -= shapedBytes(text);
    }
    c->lineCount -= it->second.size();
    c->lines.erase(it);
  }
}

DrawingContext& drawingContextFor(cairo_t* cr, bool antiAlias) {
  auto* contexts = &drawingContexts();
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_surface_get_font_options(cairo_get_target(cr), options);
  for (auto& c : *contexts) {
    if (c->antiAlias == antiAlias && c->xx == m.xx && c->yx == m.yx && c->xy == m.xy && c->yy == m.yy &&
        cairo_font_options_equal(c->targetOptions, options)) {
      cairo_font_options_destroy(options);
      return *c;
    }
  }
  if (contexts->size() >= kMaxDrawingContexts) contexts->erase(contexts->begin());
  auto c = std::make_unique<DrawingContext>();
  c->antiAlias = antiAlias;
  c->xx = m.xx, c->yx = m.yx, c->xy = m.xy, c->yy = m.yy;
  c->targetOptions = options;
  c->context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  applyTextOptions(c->context, antiAlias);
  pango_cairo_update_context(cr, c->context);
  contexts->push_back(std::move(c));
  return *contexts->back();
}

}  // namespace

PangoLayout* Graphics::Impl::layoutFor(const Graphics& g, std::string_view text, double wrapWidth, bool condense) {
  DrawingContext& dc = drawingContextFor(cr, g.antiAlias_);
  FontEntry& entry = font(g);
  const bool limited = wrapWidth > 0;
  if (!limited && !g.underline_) {
    auto& texts = dc.lines[entry.serial];
    if (auto it = texts.find(text); it != texts.end()) return it->second;
    const size_t bytes = shapedBytes(text);
    // A line too long to keep is laid out on the scratch layout, as it draws the same.
    if (shapedLineBytes().Admit(bytes, [] {
          for (auto& c : drawingContexts()) c->dropLines();
        })) {
      if (dc.lineCount >= kMaxShapedLines) dc.dropLines();
      PangoLayout* line = pango_layout_new(dc.context);
      pango_layout_set_font_description(line, entry.desc);
      setLayoutText(line, text);
      pango_layout_set_wrap(line, PANGO_WRAP_WORD_CHAR);
      dc.lines[entry.serial].emplace(std::string(text), line);
      ++dc.lineCount;
      dc.lineBytes += bytes;
      return line;
    }
  }
  if (!dc.scratch) dc.scratch = pango_layout_new(dc.context);
  PangoLayout* layout = dc.scratch;
  pango_layout_set_font_description(layout, entry.desc);
  setLayoutText(layout, text);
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
  if (impl_->note(*this, 'w', { x, y, wrapWidth, double(condense) })) return impl_->noteText(text);
  if (text.empty()) return;
  cairo_t* cr = impl_->begin(*this);
  if (!impl_->setColor(*this)) return;
  Impl::ShownPart shown;
  shown.text = text;
  PangoLayout* layout = wrapWidth > 0 ? impl_->layoutFor(*this, text, wrapWidth, condense)
                                      : impl_->unwrappedLayout(*this, text, x, shown);
  cairo_move_to(cr, x + shown.dx, y - double(pango_layout_get_baseline(layout)) / PANGO_SCALE);
  pango_cairo_show_layout(cr, layout);
  impl_->letGo(layout, shown.text);
  cairo_new_path(cr);
}

void Graphics::Impl::letGo(PangoLayout* layout, std::string_view text) {
  if (tooLongToKeep(text)) pango_layout_set_text(layout, "", 0);  // only a scratch layout is this long
}

size_t Graphics::ShapedLineBytes() { return shapedLineBytes().Held(); }

void Graphics::ForgetShapedLines() {
  for (auto& c : drawingContexts()) c->dropLines();
  ForgetLineRuns();
}

}  // namespace fw
