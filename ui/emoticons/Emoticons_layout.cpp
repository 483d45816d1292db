// The inline layout: chat text measured and drawn with emoticon pictures standing among
// the words, wrapped at a width and optionally centred, every line max(text, picture)
// high.
#include <cmath>
#include <optional>
#include <string_view>

#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/base/TextCut.h"
#include "platform/draw/Graphics.h"
#include "ui/emoticons/Emoticons.h"

namespace Emoticons {

namespace {
// A run of the text, an emoticon or a tab. Text runs are views into the tokens' texts:
// every piece a wrap makes is a prefix or a suffix of the run it came from. A run's width
// is known once it was measured whole; a run too wide for its line is measured only as far
// as the line could hold, so a long unbroken run costs about what it holds, not its square.
struct Segment {
  bool emoticon = false;
  std::string_view text;
  float width = 0;
  bool measured = false;
  size_t space = std::string_view::npos;  // the first space in the text
  const std::shared_ptr<MyPicture>* picture = nullptr;
  int64_t line = -1;
  float x = 0;
};

// Puts the caller's surface back however the layout ends.
struct SurfaceGuard {
  MyGraphics& g;
  int8_t center;
  bool wrap;
  ~SurfaceGuard() {
    g.wrap = wrap;
    g.center = center;
    g.MeasureTrailingSpaces = false;
  }
};
struct OverrideGuard {
  ~OverrideGuard() { mEmoSizeOverride = 0; }
};

bool Continues(std::string_view s, size_t at) { return at < s.size() && (uint8_t(s[at]) & 0xC0) == 0x80; }
// The first character boundary at or after a byte offset, at most the end.
size_t CharBoundaryFrom(std::string_view s, size_t at) {
  if (at >= s.size()) return s.size();
  while (Continues(s, at)) ++at;
  return at;
}
// The first probe of a run whose width is not known: more than a line of most scripts holds.
constexpr size_t kFirstProbe = 64;
}  // namespace

int64_t EmoticonPixelSize(int64_t fontSize) { return int64_t(std::max(14.0, double(fontSize) + 4.0)); }

std::vector<float> LayoutEmoticons(MyGraphics* surface, const std::string& text, float x, float y, float wrapWidth,
                                   float /*boxHeight*/, bool draw) {
  if (!surface) throw fw::NilObjectException("LayoutEmoticons: no surface");
  MyGraphics& g = *surface;
  float E = float(EmoticonPixelSize(int64_t(std::trunc(g.TextSize))));
  if (mEmoSizeOverride > 0) E = mEmoSizeOverride;
  const bool centred = g.center == 1;
  SurfaceGuard guard { g, g.center, g.wrap };
  g.wrap = false;
  g.center = 0;
  g.MeasureTrailingSpaces = true;
  // StringSize sets the surface's font on the framework context; the many widths after it
  // are asked of that context directly, by view, as StringSize would answer them.
  const float T = g.StringSize("Wg", 0, 0)[1];
  fw::Graphics* native = g.NativeGraphics().get();
  auto width = [native](std::string_view s) { return native ? float(native->TextWidth(s)) : 0.0f; };
  const float H = float(std::max(double(T), double(E)));
  const float S = width(" ");
  const bool wraps = wrapWidth > 0;

  // Whether a text placed at cx ends within the wrap width, and then its width. Prefixes of
  // doubling length are measured first: one wider than the line left ends the question,
  // since a text is at least as wide as its beginning.
  auto fitsAt = [&](std::string_view t, float cx, float& w) {
    if (wraps)
      for (size_t probe = kFirstProbe; probe < t.size(); probe *= 2) {
        probe = CharBoundaryFrom(t, probe);
        if (probe >= t.size()) break;
        if (cx + width(t.substr(0, probe)) > wrapWidth) return false;
      }
    w = width(t);
    return !(wraps && cx + w > wrapWidth);
  };

  const std::vector<EmoticonToken> tokens = TokenizeChat(text);
  std::vector<Segment> segs;
  segs.reserve(tokens.size());
  for (const auto& t : tokens) {
    if (t.isEmoticon) {
      segs.push_back({ true, {}, E, true, std::string_view::npos, &t.image });
    } else if (t.text == "\t") {
      segs.push_back({ false, t.text, 4 * S, true });
    } else {
      std::string_view rest = t.text;
      if (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
      if (!rest.empty()) segs.push_back({ false, rest, 0, false, rest.find(' ') });
    }
  }

  // Each run is placed whole or cut into a placed head and a tail that goes on at the
  // start of the next line.
  std::vector<Segment> placed;
  placed.reserve(segs.size() + 8);
  std::vector<float> lineWidth { 0 };
  int64_t k = 0;
  float cx = 0;
  auto newLine = [&] {
    ++k;
    lineWidth.push_back(0);
    cx = 0;
  };
  auto place = [&](Segment s) {
    s.line = k;
    s.x = cx;
    cx += s.width;
    lineWidth[size_t(k)] = cx;
    placed.push_back(s);
  };
  // The tail's first space: the one the text had when it lies in the tail, else the next
  // one the caller found (nextSpace, in the whole text; none found there is none), else
  // looked for from the tail's start.
  size_t lastCharCut = 0;
  auto cutAt = [&](Segment& s, size_t headEnd, float headWidth, size_t tailStart, std::optional<size_t> nextSpace) {
    const std::string_view all = s.text;
    const size_t space = s.space;
    s.text = all.substr(0, headEnd);
    s.width = headWidth;
    s.measured = true;
    place(s);
    s.text = tailStart < all.size() ? all.substr(tailStart) : std::string_view();
    s.measured = false;
    if (space == std::string_view::npos) s.space = space;
    else if (space >= tailStart) s.space = space - tailStart;
    else if (nextSpace) s.space = *nextSpace == std::string_view::npos ? *nextSpace : *nextSpace - tailStart;
    else s.space = s.text.find(' ');
    newLine();
  };
  // Whether the run overflows the line from cx; a run that fits is then measured whole.
  auto overflows = [&](Segment& s) {
    if (s.measured) return wraps && cx + s.width > wrapWidth;
    float w = 0;
    if (!fitsAt(s.text, cx, w)) return true;
    s.width = w;
    s.measured = true;
    return false;
  };
  for (Segment s : segs) {
    while (true) {
      if (cx == 0 && !s.emoticon && s.text == " ") break;
      if (!overflows(s)) {
        place(s);
        break;
      }
      if (!s.emoticon && s.space != std::string_view::npos && s.text != " ") {
        // The longest run of whole words that fits: each candidate ends before a space. The
        // whole run, the last candidate, is known not to fit.
        size_t taken = std::string_view::npos, wordEnd = s.space;
        float takenWidth = 0;
        for (; wordEnd != std::string_view::npos; wordEnd = s.text.find(' ', wordEnd + 1)) {
          float cw = 0;
          if (!fitsAt(s.text.substr(0, wordEnd), cx, cw)) break;
          taken = wordEnd, takenWidth = cw;
        }
        if (taken != std::string_view::npos) {
          cutAt(s, taken, takenWidth, taken + 1, wordEnd);
          continue;
        }
      }
      if (cx == 0 && !s.emoticon && s.text != " " && s.text != "\t") {
        // A word wider than the line: as many characters as fit, at least one, looked for
        // from where the last such cut fell, as the lines of one run hold about as much.
        const std::string_view t = s.text;
        const size_t fit = fw::LongestFittingStart(
            t, [&](size_t end) { return !(width(t.substr(0, end)) > wrapWidth); }, lastCharCut);
        lastCharCut = fit;
        if (fit < t.size()) {
          cutAt(s, fit, width(t.substr(0, fit)), fit, std::nullopt);
          continue;
        }
      }
      if (cx > 0) {
        newLine();
      } else {
        if (!s.measured) s.width = width(s.text), s.measured = true;
        place(s);
        break;
      }
    }
  }

  // Trailing space or tab: not counted in its line's width.
  std::vector<int64_t> lastOnLine(lineWidth.size(), -1);
  for (size_t i = 0; i < placed.size(); ++i) lastOnLine[size_t(placed[i].line)] = int64_t(i);
  for (size_t l = 0; l < lineWidth.size(); ++l) {
    if (lastOnLine[l] < 0) continue;
    const Segment& s = placed[size_t(lastOnLine[l])];
    if (s.emoticon) continue;
    if (s.text == " " && lineWidth[l] >= S) lineWidth[l] -= S;
    else if (s.text == "\t" && lineWidth[l] >= s.width) lineWidth[l] -= s.width;
  }
  float widest = 0;
  for (float w : lineWidth) widest = std::max(widest, w);
  const std::vector<float> size { widest, float(double(lineWidth.size()) * double(H)) };

  if (draw) {
    const float picOff = (H - E) / 2, textOff = (H - T) / 2;
    for (const Segment& s : placed) {
      const float top = float(s.line) * H;
      const float shift = centred && wrapWidth > 0 ? (wrapWidth - lineWidth[size_t(s.line)]) / 2 : 0;
      if (s.emoticon) {
        if (const auto& picture = *s.picture)
          g.DrawPicture(true, picture, int64_t(s.x + x + shift), int64_t(top + y + picOff), int64_t(E), int64_t(E), 0,
                        0, picture->Width, picture->Height);
      } else if (!s.text.empty() && s.text != " " && s.text != "\t") {
        g.DrawString(std::string(s.text), s.x + x + shift, top + y + textOff, 0, 0);
      }
    }
  }
  return size;
}

std::vector<float> MeasureChatWithEmoticons(MyGraphics* g, const std::string& text, float wrapWidth, float boxHeight) {
  return LayoutEmoticons(g, text, 0, 0, wrapWidth, boxHeight, false);
}
void DrawChatWithEmoticons(MyGraphics* g, const std::string& text, float x, float y, float wrapWidth, float boxHeight) {
  LayoutEmoticons(g, text, x, y, wrapWidth, boxHeight, true);
}
std::vector<float> MeasureLineWithEmoticons(MyGraphics* g, const std::string& text, float emoticonSize) {
  OverrideGuard reset;
  mEmoSizeOverride = emoticonSize;
  return LayoutEmoticons(g, text, 0, 0, 0, 0, false);
}
void DrawLineWithEmoticons(MyGraphics* g, const std::string& text, float x, float y, float emoticonSize) {
  OverrideGuard reset;
  mEmoSizeOverride = emoticonSize;
  LayoutEmoticons(g, text, x, y, 0, 0, true);
}

}  // namespace Emoticons
