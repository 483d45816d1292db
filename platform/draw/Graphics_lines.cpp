// Graphics: text laid out one line at a time, as far as the clip reaches.
//
// Pango lays out a text of many lines, or wraps a long word, in more than linear time,
// and a text a room renews every few ticks is never laid out the same way twice. One layout
// per line costs its length; a line that lies below the clip costs nothing.
//
// Placing the lines as one layout would: each line's top lies under the one before by that
// line's own height (a line in a fallback font may be taller), the first baseline at y. A
// line that reads right to left is aligned to the right of the layout's width, which for an
// unwrapped text is its widest line and for a wrapped one the wrap width (which a layout of
// that one line at that width does by itself).
//
// An unwrapped line whose tail lies past the clip's right edge is laid out only as far as
// it can show: a head of it, grown until it reaches a margin past the edge, where a head
// draws what the whole line draws (LineHeadFloor). That is for a line alone (the first, and
// nothing drawn after it): the tail may raise a line's ascent and height (a taller fallback
// font), which place a later line's glyphs and the lines after it.
#include <fribidi.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/draw/GraphicsImpl.h"
#include "platform/draw/LineHead.h"

namespace fw {

void Graphics::EachParagraph(std::string_view text, const LineSink& line) {
  // The ends a layout starts a new paragraph at: "\n", "\r", "\r\n" and U+2029. All are
  // whole characters in any text, as bad bytes are taken one at a time.
  size_t start = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    size_t delimiter = 0;
    if (c == '\n') delimiter = 1;
    else if (c == '\r') delimiter = at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    else if (c == '\xE2' && at + 2 < text.size() && text[at + 1] == '\x80' && text[at + 2] == '\xA9') delimiter = 3;
    if (!delimiter) continue;
    if (!line(text.substr(start, at - start))) return;
    at += delimiter - 1;
    start = at + 1;
  }
  line(text.substr(start));
}

std::string_view LineHead(std::string_view line) {
  if (line.size() <= kLineHeadBytes) return line;
  size_t end = kLineHeadBytes;
  while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
  return line.substr(0, end);
}

namespace {

bool BreaksLine(gunichar ch) {
  switch (g_unichar_break_type(ch)) {
    case G_UNICODE_BREAK_MANDATORY:
    case G_UNICODE_BREAK_CARRIAGE_RETURN:
    case G_UNICODE_BREAK_LINE_FEED:
    case G_UNICODE_BREAK_NEXT_LINE: return true;
    default: return false;
  }
}

// Whether the character is drawn in one cluster with the one before it. Erring towards
// "joined" only moves a cut on.
bool JoinsBefore(gunichar before, gunichar ch) {
  if (before == 0x200D) return true;  // after a zero-width joiner
  if (g_unichar_ismark(ch)) return true;
  const GUnicodeBreakType type = g_unichar_break_type(ch), was = g_unichar_break_type(before);
  switch (type) {
    case G_UNICODE_BREAK_COMBINING_MARK:  // variation selectors, tags, non-joiners too
    case G_UNICODE_BREAK_ZERO_WIDTH_JOINER:
    case G_UNICODE_BREAK_EMOJI_MODIFIER: return true;
    case G_UNICODE_BREAK_REGIONAL_INDICATOR: return was == G_UNICODE_BREAK_REGIONAL_INDICATOR;
    case G_UNICODE_BREAK_HANGUL_L_JAMO:
    case G_UNICODE_BREAK_HANGUL_LV_SYLLABLE:
    case G_UNICODE_BREAK_HANGUL_LVT_SYLLABLE: return was == G_UNICODE_BREAK_HANGUL_L_JAMO;
    case G_UNICODE_BREAK_HANGUL_V_JAMO:
      return was == G_UNICODE_BREAK_HANGUL_L_JAMO || was == G_UNICODE_BREAK_HANGUL_V_JAMO ||
             was == G_UNICODE_BREAK_HANGUL_LV_SYLLABLE;
    case G_UNICODE_BREAK_HANGUL_T_JAMO:
      return was == G_UNICODE_BREAK_HANGUL_V_JAMO || was == G_UNICODE_BREAK_HANGUL_T_JAMO ||
             was == G_UNICODE_BREAK_HANGUL_LV_SYLLABLE || was == G_UNICODE_BREAK_HANGUL_LVT_SYLLABLE;
    default: return false;
  }
}

// How far from its start a head laid out alone places its glyphs as the whole line does.
// Pango gives a character no font has, and a space, the font of the next character a font
// has, even one in the tail: those after the head's last character that has its own font may
// be drawn otherwise in the whole line.
double SettledWidth(PangoLayout* layout, std::string_view head) {
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  if (!line) return 0;
  std::vector<PangoItem*> items;
  for (GSList* r = line->runs; r; r = r->next) items.push_back(static_cast<PangoGlyphItem*>(r->data)->item);
  std::sort(items.begin(), items.end(), [](const PangoItem* a, const PangoItem* b) { return a->offset < b->offset; });
  auto item = items.rbegin();
  for (const char* p = head.data() + head.size(); p > head.data();) {
    const char* end = p;
    p = g_utf8_prev_char(p);
    const int at = int(p - head.data());
    while (item != items.rend() && (*item)->offset > at) ++item;
    if (item == items.rend()) break;
    const gunichar ch = g_utf8_get_char(p);
    PangoFont* font = (*item)->analysis.font;
    if (!g_unichar_isgraph(ch) || !font || !pango_font_has_char(font, ch)) continue;
    PangoRectangle pos;
    if (end == head.data() + head.size()) {
      pango_layout_get_extents(layout, nullptr, &pos);
      return double(pos.width) / PANGO_SCALE;
    }
    pango_layout_index_to_pos(layout, int(end - head.data()), &pos);
    return double(pos.x) / PANGO_SCALE;
  }
  return 0;
}

}  // namespace

size_t LineHeadFloor(std::string_view line) {
  // One pass over the whole line, cheap beside laying it out; ASCII takes the short way.
  size_t scripted = 0;  // the end of the first character of a script of its own
  for (size_t at = 0; at < line.size();) {
    const auto c = static_cast<unsigned char>(line[at]);
    if (c < 0x80) {
      if (c == '\n' || c == '\r' || c == '\v' || c == '\f') return std::string_view::npos;
      ++at;
      if (!scripted && g_ascii_isalpha(char(c))) scripted = at;
      continue;
    }
    const char* p = line.data() + at;
    const gunichar ch = g_utf8_get_char(p);
    at = size_t(g_utf8_next_char(p) - line.data());
    if (BreaksLine(ch) || FRIBIDI_IS_RTL(fribidi_get_bidi_type(ch))) return std::string_view::npos;
    if (!scripted && g_unichar_get_script(ch) > G_UNICODE_SCRIPT_INHERITED) scripted = at;
  }
  return std::max(scripted, kLineHeadBytes);
}

size_t LineHeadCut(std::string_view line, size_t at) {
  while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) ++at;
  if (at == 0) return 0;
  const char* end = line.data() + line.size();
  gunichar before = g_utf8_get_char(g_utf8_prev_char(line.data() + at));
  while (at < line.size()) {
    const char* p = line.data() + at;
    const gunichar ch = g_utf8_get_char(p);
    if (!JoinsBefore(before, ch)) return at;
    before = ch;
    at = size_t(std::min<const char*>(g_utf8_next_char(p), end) - line.data());
  }
  return line.size();
}

PangoLayout* Graphics::Impl::unwrappedLayout(const Graphics& g, std::string_view line, double x, std::string& valid,
                                             std::string_view& shown) {
  shown = line;
  if (line.size() <= kLineHeadBytes) return layoutFor(g, line, 0, false);
  if (!g_utf8_validate(line.data(), gssize(line.size()), nullptr)) {
    // Cut where the layout, which takes it made valid, would read the characters.
    gchar* made = g_utf8_make_valid(line.data(), gssize(line.size()));
    valid = made;
    g_free(made);
    shown = line = valid;
  }
  const size_t floor = LineHeadFloor(line);
  if (floor == std::string_view::npos) return layoutFor(g, line, 0, false);
  // The glyphs near the cut may be shaped otherwise than in the whole line, and a glyph's
  // ink may reach back before its place: the head reaches this far past the clip.
  const Rect clip = g.ClipBounds();
  const double reach = clip.x + clip.width + std::max(64.0, 4 * g.TextHeight()) - x;
  // Doubled each time, so that all the heads laid out cost at most twice the last.
  for (size_t bytes = floor;; bytes *= 2) {
    const size_t cut = LineHeadCut(line, bytes);
    if (cut >= line.size()) break;
    PangoLayout* layout = layoutFor(g, line.substr(0, cut), 0, false);
    if (SettledWidth(layout, line.substr(0, cut)) > reach) {
      shown = line.substr(0, cut);
      return layout;
    }
    bytes = cut;
  }
  return layoutFor(g, line, 0, false);
}

double Graphics::TextWidthOfLines(std::string_view text, double enough) const {
  double widest = 0;
  EachParagraph(text, [&](std::string_view line) {
    // A long line whose head is already too wide is not laid out whole.
    const std::string_view head = LineHead(line);
    const double headWidth = enough < kNoLimit && head.size() < line.size() ? TextWidth(head) : 0;
    widest = std::max(widest, headWidth > enough ? headWidth : TextWidth(line));
    return widest <= enough;
  });
  return widest;
}

namespace {

// A line the layout aligns to the right of its width, as an unwrapped layout of several
// lines aligns each line that reads against the context's direction.
bool AlignedRight(PangoLayout* layout) {
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  if (!line || !pango_layout_get_auto_dir(layout) || pango_layout_get_alignment(layout) != PANGO_ALIGN_LEFT) return false;
  const PangoDirection base = pango_context_get_base_dir(pango_layout_get_context(layout));
  const bool baseRtl = base == PANGO_DIRECTION_RTL || base == PANGO_DIRECTION_WEAK_RTL || base == PANGO_DIRECTION_TTB_RTL;
  const bool lineRtl = line->resolved_dir == PANGO_DIRECTION_RTL;
  return lineRtl != baseRtl && base != PANGO_DIRECTION_NEUTRAL;
}

// Whether only paragraph ends follow the line in the text: the lines after it are empty and
// draw nothing, so its height, which places them, does not matter.
bool NothingDrawnAfter(std::string_view text, std::string_view line) {
  const auto start = uintptr_t(text.data()), end = start + text.size();
  const auto lineEnd = uintptr_t(line.data()) + line.size();
  if (uintptr_t(line.data()) < start || lineEnd > end) return false;  // not a view into the text
  for (size_t at = lineEnd - start; at < text.size(); ++at) {
    if (text[at] == '\n' || text[at] == '\r') continue;
    if (text.substr(at, 3) != "\xE2\x80\xA9") return false;
    at += 2;
  }
  return true;
}

}  // namespace

Graphics::Rect Graphics::DrawCutLines(std::string_view text, const LineCutter& cut, double x, double y,
                                      double wrapWidth) {
  if (impl_->note(*this, 'w', { x, y, wrapWidth, 0 })) {
    impl_->noteText(text);
    return {};
  }
  if (text.empty()) return {};
  cairo_t* cr = impl_->begin(*this);
  if (!impl_->setColor(*this)) return {};
  const Rect clip = ClipBounds();
  const double clipRight = clip.x + clip.width, clipBottom = clip.y + clip.height;
  const bool wrapped = wrapWidth > 0;
  double top = 0, widest = -1;
  bool first = true;
  double left = 0, right = 0, upper = 0, lower = 0;
  bool drew = false;
  cut([&](std::string_view line) {
    // Only the head of a long line that stands alone is laid out: a later line's glyphs hang
    // from its top by its own ascent, and lines after it are placed by its height, both of
    // which the tail may raise; the first line's baseline is at y whatever its ascent.
    std::string valid;
    std::string_view shown = line;
    PangoLayout* layout = !wrapped && first && NothingDrawnAfter(text, line)
                              ? impl_->unwrappedLayout(*this, line, x, valid, shown)
                              : impl_->layoutFor(*this, line, wrapWidth, false);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    if (first) top = y - double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    first = false;
    double shift = 0;
    if (!wrapped && AlignedRight(layout)) {
      if (widest < 0) widest = TextWidthOfLines(text);
      shift = widest - double(logical.width) / PANGO_SCALE;
    }
    const double inkLeft = x + shift + double(ink.x) / PANGO_SCALE, inkTop = top + double(ink.y) / PANGO_SCALE;
    const double inkRight = inkLeft + double(ink.width) / PANGO_SCALE;
    const double inkBottom = inkTop + double(ink.height) / PANGO_SCALE;
    if (ink.width > 0 && inkRight >= clip.x && inkLeft <= clipRight && inkBottom >= clip.y && inkTop <= clipBottom) {
      cairo_move_to(cr, x + shift, top);
      pango_cairo_show_layout(cr, layout);
      left = drew ? std::min(left, inkLeft) : inkLeft, upper = drew ? std::min(upper, inkTop) : inkTop;
      right = drew ? std::max(right, inkRight) : inkRight, lower = drew ? std::max(lower, inkBottom) : inkBottom;
      drew = true;
    }
    impl_->letGo(layout, shown);
    // A line's accents may reach a little above its top: one line more past the clip.
    const double height = double(logical.height) / PANGO_SCALE;
    top += height;
    return top - height <= clipBottom;
  });
  cairo_new_path(cr);
  return drew ? Rect { left, upper, right - left, lower - upper } : Rect {};
}

Graphics::Rect Graphics::DrawStringLines(std::string_view text, double x, double y) {
  return DrawCutLines(text, [&](const LineSink& sink) { EachParagraph(text, sink); }, x, y, 0);
}

}  // namespace fw
