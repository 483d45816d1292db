// The inline layout: chat text measured and drawn with emoticon pictures standing among
// the words, wrapped at a width and optionally centred, every line max(text, picture)
// high.
#include <cmath>
#include <string_view>

#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "ui/emoticons/Emoticons.h"

namespace Emoticons {

namespace {
// A run of the text, an emoticon or a tab. Text runs are views into the tokens' texts:
// every piece a wrap makes is a prefix or a suffix of the run it came from.
struct Segment {
  bool emoticon = false;
  std::string_view text;
  float width = 0;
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

size_t NextChar(std::string_view s, size_t at) {
  ++at;
  while (at < s.size() && (uint8_t(s[at]) & 0xC0) == 0x80) ++at;
  return at;
}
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

  const std::vector<EmoticonToken> tokens = TokenizeChat(text);
  std::vector<Segment> segs;
  segs.reserve(tokens.size());
  for (const auto& t : tokens) {
    if (t.isEmoticon) {
      segs.push_back({ true, {}, E, &t.image });
    } else if (t.text == "\t") {
      segs.push_back({ false, t.text, 4 * S });
    } else {
      std::string_view rest = t.text;
      if (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
      if (!rest.empty()) segs.push_back({ false, rest, width(rest) });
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
  auto cutAt = [&](Segment& s, size_t headEnd, float headWidth, size_t tailStart) {
    const std::string_view all = s.text;
    s.text = all.substr(0, headEnd);
    s.width = headWidth;
    place(s);
    s.text = tailStart < all.size() ? all.substr(tailStart) : std::string_view();
    s.width = width(s.text);
    newLine();
  };
  for (Segment s : segs) {
    while (true) {
      if (cx == 0 && !s.emoticon && s.text == " ") break;
      const float end = cx + s.width;
      if (!(wrapWidth > 0 && end > wrapWidth)) {
        place(s);
        break;
      }
      const size_t firstSpace = s.emoticon ? std::string_view::npos : s.text.find(' ');
      if (firstSpace != std::string_view::npos && s.text != " ") {
        // The longest run of whole words that fits: each candidate ends before a space.
        size_t taken = std::string_view::npos;
        float takenWidth = 0;
        for (size_t wordEnd = firstSpace;; wordEnd = s.text.find(' ', wordEnd + 1)) {
          if (wordEnd == std::string_view::npos) wordEnd = s.text.size();
          const float cw = width(s.text.substr(0, wordEnd));
          if (!(wrapWidth >= cx + cw && cw <= s.width)) break;
          taken = wordEnd, takenWidth = cw;
          if (wordEnd == s.text.size()) break;
        }
        if (taken != std::string_view::npos) {
          cutAt(s, taken, takenWidth, taken + 1);
          continue;
        }
      }
      if (cx == 0 && !s.emoticon && s.text != " " && s.text != "\t") {
        // A word wider than the line: as many characters as fit, at least one.
        size_t cut = 0;
        for (size_t at = 0; at < s.text.size();) {
          const size_t next = NextChar(s.text, at);
          if (cut > 0 && width(s.text.substr(0, next)) > wrapWidth) break;
          cut = next, at = next;
        }
        if (cut > 0 && cut < s.text.size()) {
          cutAt(s, cut, width(s.text.substr(0, cut)), cut);
          continue;
        }
      }
      if (cx > 0) {
        newLine();
      } else {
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
