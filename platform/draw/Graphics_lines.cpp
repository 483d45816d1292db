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
// font), which place a later line's glyphs and the lines after it. A line alone that starts
// far left of the clip (a centred label), or that has characters read right to left, is laid
// out only in the part the clip shows: the line's runs of each direction are put in the
// order they show, once, and measured from the left in pieces cut between clusters (after a
// space where there is one) till the clip; the pieces from there to past its right edge are
// laid out as one text, placed by the width of those before.
#include <fribidi.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/base/TextCacheBytes.h"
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

// What a pass over a line of valid UTF-8 finds: a line break in it, a character bidi runs
// right to left, whether its first strong character (which gives the layout its direction)
// is one, and the end of its first character of a script of its own.
struct LineShape {
  bool breaks = false, rightToLeft = false, startsRightToLeft = false, strong = false;
  bool leveled = false;  // a character left to right, a number, or a mark of embedding or isolation
  size_t scripted = 0;
};

LineShape ShapeOf(std::string_view line) {
  // One pass over the whole line, cheap beside laying it out; ASCII takes the short way.
  LineShape shape;
  for (size_t at = 0; at < line.size();) {
    const auto c = static_cast<unsigned char>(line[at]);
    if (c < 0x80) {
      if (c == '\n' || c == '\r' || c == '\v' || c == '\f') {
        shape.breaks = true;
        return shape;
      }
      ++at;
      if (g_ascii_isalpha(char(c))) {
        shape.strong = shape.leveled = true;
        if (!shape.scripted) shape.scripted = at;
      }
      if (g_ascii_isdigit(char(c))) shape.leveled = true;
      continue;
    }
    const char* p = line.data() + at;
    const gunichar ch = g_utf8_get_char(p);
    at = size_t(g_utf8_next_char(p) - line.data());
    if ((ch == 0x85 || ch == 0x2028 || ch == 0x2029) && BreaksLine(ch)) {
      shape.breaks = true;
      return shape;
    }
    const FriBidiCharType type = fribidi_get_bidi_type(ch);
    if (FRIBIDI_IS_RTL(type)) shape.rightToLeft = true;
    if ((FRIBIDI_IS_LETTER(type) && !FRIBIDI_IS_RTL(type)) || FRIBIDI_IS_NUMBER(type) || FRIBIDI_IS_EXPLICIT(type) ||
        FRIBIDI_IS_ISOLATE(type))
      shape.leveled = true;
    if (!shape.strong && FRIBIDI_IS_STRONG(type)) shape.strong = true, shape.startsRightToLeft = FRIBIDI_IS_RTL(type);
    if (!shape.scripted && g_unichar_get_script(ch) > G_UNICODE_SCRIPT_INHERITED) shape.scripted = at;
  }
  return shape;
}

// A range of a line's bytes, in a run read right to left or not.
struct Span {
  size_t start, end;
  bool rightToLeft = false;
};

// A line's level run of one direction.
struct VisualRun {
  size_t start, end;
  bool rightToLeft;
};

// The runs of a line of valid UTF-8 with no line break, levelled as the layout levels them
// at that direction, in the order they show from the left.
std::vector<VisualRun> VisualRuns(std::string_view line, bool rightToLeft) {
  glong n = 0;
  gunichar* chars = g_utf8_to_ucs4_fast(line.data(), glong(line.size()), &n);
  const size_t count = static_cast<size_t>(n);
  std::vector<FriBidiCharType> types(count);
  std::vector<FriBidiBracketType> brackets(count);
  std::vector<FriBidiLevel> levels(count);
  fribidi_get_bidi_types(chars, FriBidiStrIndex(n), types.data());
  fribidi_get_bracket_types(chars, FriBidiStrIndex(n), types.data(), brackets.data());
  g_free(chars);
  FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  if (n == 0 || !fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), FriBidiStrIndex(n), &direction,
                                                     levels.data()))
    return { { 0, line.size(), false } };
  types = {};
  brackets = {};
  std::vector<VisualRun> runs;
  std::vector<FriBidiLevel> runLevels;
  const char* p = line.data();
  int highest = 0, lowest = 255;
  for (size_t i = 0; i < count;) {
    const size_t start = size_t(p - line.data());
    const FriBidiLevel level = levels[i];
    for (; i < count && levels[i] == level; ++i) p = g_utf8_next_char(p);
    runs.push_back({ start, size_t(p - line.data()), (level & 1) != 0 });
    runLevels.push_back(level);
    highest = std::max(highest, int(level));
    lowest = std::min(lowest, int(level));
  }
  // From the highest level down to the lowest odd one, each sequence of runs at that level
  // or above turns round.
  for (int level = highest; level >= (lowest | 1); --level)
    for (size_t i = 0; i < runs.size();) {
      if (runLevels[i] < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < runs.size() && runLevels[j] >= level) ++j;
      std::reverse(runs.begin() + ptrdiff_t(i), runs.begin() + ptrdiff_t(j));
      std::reverse(runLevels.begin() + ptrdiff_t(i), runLevels.begin() + ptrdiff_t(j));
      i = j;
    }
  return runs;
}

// The runs of lines found lately, by the line, for the next time the same line is drawn (a
// spot's label is drawn in every frame): bounded in bytes, as the lines are a room's.
struct KnownRuns {
  std::unordered_map<std::string, std::vector<VisualRun>> byLine;
  TextCacheBytes bytes { size_t(2) << 20 };
  void clear() {
    byLine.clear();
    bytes.Release(bytes.Held());
  }
};
KnownRuns& knownRuns() {
  static auto* known = new KnownRuns();  // kept for the program's life, as the fonts are
  return *known;
}

std::vector<VisualRun> RunsOf(std::string_view line, bool rightToLeft) {
  KnownRuns& known = knownRuns();
  if (auto it = known.byLine.find(std::string(line)); it != known.byLine.end()) return it->second;
  std::vector<VisualRun> runs = VisualRuns(line, rightToLeft);
  if (known.bytes.Admit(line.size() + runs.size() * sizeof(VisualRun) + 64, [&] { known.clear(); }))
    known.byLine.emplace(std::string(line), runs);
  return runs;
}

// What a line is measured in to find where its part in the clip starts, and the most of a
// line laid out for what shows of it.
constexpr size_t kPieceBytes = 256;
constexpr size_t kMaxShownBytes = 64 << 10;

// The start of the cluster the character at `at` lies in, no further back than `floor`.
size_t ClusterStart(std::string_view line, size_t at, size_t floor) {
  while (at > floor && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) --at;
  while (at > floor) {
    const char* before = g_utf8_prev_char(line.data() + at);
    if (!JoinsBefore(g_utf8_get_char(before), g_utf8_get_char(line.data() + at))) break;
    at = size_t(before - line.data());
  }
  return at;
}

// A line's runs cut, in the order they show, into pieces of about kPieceBytes that cut no
// cluster, after a space where one is near: a run read left to right from its start, one read
// right to left from its end, as they show. A piece may hold the ranges of several runs.
class Pieces {
public:
  Pieces(std::string_view line, std::vector<VisualRun> runs) : line_(line), runs_(std::move(runs)) {}

  // The next piece's ranges; false after the last.
  bool Next(std::vector<Span>& spans) {
    spans.clear();
    size_t bytes = 0;
    while (next_ < runs_.size() && bytes < kPieceBytes) {
      VisualRun& run = runs_[next_];
      const size_t want = kPieceBytes - bytes;
      if (run.end - run.start <= want + kPieceBytes / 2) {
        spans.push_back({ run.start, run.end, run.rightToLeft });
        bytes += run.end - run.start;
        ++next_;
        continue;
      }
      if (!run.rightToLeft) {
        const size_t cut = ForwardCut(run.start, run.start + want, run.end);
        spans.push_back({ run.start, cut, false });
        run.start = cut;
      } else {
        const size_t cut = BackwardCut(run.end - want, run.start, run.end);
        spans.push_back({ cut, run.end, true });
        run.end = cut;
      }
      if (run.start >= run.end) ++next_;
      break;
    }
    return !spans.empty();
  }

private:
  size_t ForwardCut(size_t from, size_t target, size_t end) const {
    const size_t space = line_.substr(0, target).rfind(' ');
    if (space != std::string_view::npos && space >= from + (target - from) / 2) return space + 1;
    return std::min(LineHeadCut(line_, target), end);
  }
  size_t BackwardCut(size_t target, size_t start, size_t end) const {
    const size_t space = line_.find(' ', target);
    if (space < end - (end - target) / 2) return space + 1;
    return ClusterStart(line_, target, start);
  }

  std::string_view line_;
  std::vector<VisualRun> runs_;
  size_t next_ = 0;
};

// The line's ranges in the order they read, joined. With marks, the text is led by a mark of
// the line's direction, which the layout takes as the line's, and each stretch of ranges that
// follow on in the line stands between marks of the direction of the runs at its ends: the
// spaces and signs at its ends then take the direction they have in the whole line (there,
// beside letters of their run; here, beside another stretch or at the text's end, they would
// take another's).
void JoinSpans(std::string_view line, std::vector<Span> spans, std::string& out, const char* lineMark = nullptr) {
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
  out.clear();
  if (lineMark) out.append(lineMark);
  const auto mark = [](bool rightToLeft) { return rightToLeft ? "\u200f" : "\u200e"; };
  for (size_t i = 0; i < spans.size();) {
    size_t j = i + 1;
    while (j < spans.size() && spans[j].start == spans[j - 1].end) ++j;
    if (lineMark) out.append(mark(spans[i].rightToLeft));
    out.append(line.substr(spans[i].start, spans[j - 1].end - spans[i].start));
    if (lineMark) out.append(mark(spans[j - 1].rightToLeft));
    i = j;
  }
}

}  // namespace

void ForgetLineRuns() { knownRuns().clear(); }

size_t LineHeadFloor(std::string_view line) {
  const LineShape shape = ShapeOf(line);
  if (shape.breaks || shape.rightToLeft) return std::string_view::npos;
  return std::max(shape.scripted, kLineHeadBytes);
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

std::string_view CappedMarks(std::string_view text, std::string& store) {
  size_t marks = 0, kept = 0;  // the marks of the cluster so far; the bytes up to `kept` are in store
  bool copied = false;
  gunichar before = 0;
  for (size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
      marks = 0, before = c, ++at;
      continue;
    }
    gunichar ch = 0;
    size_t next = at + 2;
    if (c >= 0xC2 && c < 0xE0 && next <= text.size() && (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80) {
      ch = gunichar(c & 0x1F) << 6 | gunichar(text[at + 1] & 0x3F);  // the short way for two bytes
    } else {
      ch = g_utf8_get_char_validated(text.data() + at, gssize(text.size() - at));
      if (ch == gunichar(-1) || ch == gunichar(-2)) {
        marks = 0, before = 0, ++at;
        continue;
      }
      next = at + size_t(g_utf8_skip[c]);
    }
    // Marks heap on the last base, across zero-width joiners too.
    if (ch < 0x300 || !g_unichar_ismark(ch)) {
      if (ch != 0x200D && before != 0x200D) marks = 0;
    } else if (++marks > kMaxClusterMarks) {
      if (!copied) store.clear();
      copied = true;
      store.append(text.substr(kept, at - kept));
      kept = next;
    }
    before = ch;
    at = next;
  }
  if (!copied) return text;
  store.append(text.substr(kept));
  return store;
}

PangoLayout* Graphics::Impl::unwrappedLayout(const Graphics& g, std::string_view line, double x, ShownPart& shown) {
  shown.text = line;
  shown.dx = 0;
  if (line.size() <= kLineHeadBytes) return layoutFor(g, line, 0, false);
  if (!g_utf8_validate(line.data(), gssize(line.size()), nullptr)) {
    // Cut where the layout, which takes it made valid, would read the characters.
    gchar* made = g_utf8_make_valid(line.data(), gssize(line.size()));
    shown.valid = made;
    g_free(made);
    line = shown.valid;
  }
  const LineShape shape = ShapeOf(line);
  if (shape.breaks) {
    shown.text = CappedMarks(line, shown.capped);
    return layoutFor(g, shown.text, 0, false);
  }
  // The glyphs near a cut may be shaped otherwise than in the whole line, and a glyph's ink
  // may reach back before its place or on past its end: what is laid out reaches this far
  // past the clip on both sides.
  const Rect clip = g.ClipBounds();
  const double margin = std::max(64.0, 4 * g.TextHeight());
  const double reach = clip.x + clip.width + margin - x, from = clip.x - margin - x;
  if (!shape.rightToLeft && from <= 0) {
    // A head, doubled each time, so that all the heads laid out cost at most twice the last.
    for (size_t bytes = std::max(shape.scripted, kLineHeadBytes);; bytes *= 2) {
      const size_t cut = LineHeadCut(line, bytes);
      if (cut >= line.size()) break;
      const std::string_view head = CappedMarks(line.substr(0, cut), shown.capped);
      PangoLayout* layout = layoutFor(g, head, 0, false);
      if (head.size() > kMaxShownBytes || SettledWidth(layout, head) > reach) {
        shown.text = head;
        return layout;
      }
      bytes = cut;
    }
    shown.text = CappedMarks(line, shown.capped);
    return layoutFor(g, shown.text, 0, false);
  }
  // The layout takes a line's direction from its first strong character, which the part
  // laid out may lack: a mark of the line's direction leads it. A line of letters read right
  // to left, signs and spaces only is one run.
  const bool rightToLeft = shape.startsRightToLeft;
  Pieces pieces(line, shape.rightToLeft && (shape.leveled || !rightToLeft)
                          ? RunsOf(line, rightToLeft)
                          : std::vector<VisualRun> { { 0, line.size(), shape.rightToLeft } });
  // The pieces that lie wholly left of the clip's margin are stepped over by their widths;
  // those after them are laid out till they reach past the right margin, and one more, as
  // the last may draw otherwise alone.
  std::vector<Span> piece, laid;
  std::string text;
  double width = 0;
  bool started = from <= 0, past = false;
  size_t bytes = 0;
  while (pieces.Next(piece)) {
    JoinSpans(line, piece, text);
    const std::string_view capped = CappedMarks(text, shown.capped);
    const double w = g.TextWidth(capped);
    if (!started && width + w <= from) {
      width += w;
      continue;
    }
    if (!started) shown.dx = width;
    started = true;
    laid.insert(laid.end(), piece.begin(), piece.end());
    bytes += capped.size();
    width += w;
    if (past || bytes > kMaxShownBytes) break;
    past = width > reach;
  }
  JoinSpans(line, laid, shown.joined, !shape.rightToLeft ? nullptr : rightToLeft ? "\u200f" : "\u200e");
  shown.text = CappedMarks(shown.joined, shown.capped);
  return layoutFor(g, shown.text, 0, false);
}

double Graphics::TextWidthOfLines(std::string_view text, double enough) const {
  double widest = 0;
  EachParagraph(text, [&](std::string_view line) {
    // A long line whose head is already too wide is not laid out whole: heads four times the
    // one before, so that all of them cost at most a third more than the last.
    double width = 0;
    bool wider = false;
    for (size_t bytes = kLineHeadBytes; enough < kNoLimit && bytes < line.size() && !wider; bytes *= 4) {
      size_t cut = bytes;
      while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
      width = TextWidth(line.substr(0, cut));
      wider = width > enough;
    }
    if (!wider) width = TextWidth(line);
    widest = std::max(widest, width);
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
    // A line alone is the text's widest: aligned to the right, it would stay where it is.
    Impl::ShownPart shown;
    shown.text = line;
    const bool alone = !wrapped && first && NothingDrawnAfter(text, line);
    PangoLayout* layout =
        alone ? impl_->unwrappedLayout(*this, line, x, shown) : impl_->layoutFor(*this, line, wrapWidth, false);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    if (first) top = y - double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    first = false;
    double shift = shown.dx;
    if (!wrapped && !alone && AlignedRight(layout)) {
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
    impl_->letGo(layout, shown.text);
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
