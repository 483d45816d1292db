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
#include <pango/pangocairo.h>

#include <algorithm>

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
    PangoLayout* layout = impl_->layoutFor(*this, line, wrapWidth, false);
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
