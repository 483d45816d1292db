// The inline layout: chat text measured and drawn with emoticon pictures standing among
// the words, wrapped at a width and optionally centred, every line max(text, picture)
// high.
#include <cmath>

#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "ui/emoticons/Emoticons.h"

namespace Emoticons {

namespace {
struct Segment {
  bool emoticon = false;
  std::string text;
  float width = 0;
  std::shared_ptr<MyPicture> picture;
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

std::vector<std::string> SplitSpaces(const std::string& s) {
  std::vector<std::string> words;
  size_t a = 0;
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == ' ') words.push_back(s.substr(a, i - a)), a = i + 1;
  return words;
}
size_t NextChar(const std::string& s, size_t at) {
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
  auto width = [&g](const std::string& s) { return g.StringSize(s, 0, 0)[0]; };
  const float T = g.StringSize("Wg", 0, 0)[1];
  const float H = float(std::max(double(T), double(E)));
  const float S = width(" ");

  std::vector<Segment> segs;
  for (auto& t : TokenizeChat(text)) {
    if (t.isEmoticon) {
      segs.push_back({ true, {}, E, t.image });
    } else if (t.text == "\t") {
      segs.push_back({ false, "\t", 4 * S, nullptr });
    } else {
      std::string rest = !t.text.empty() && t.text[0] == ' ' ? t.text.substr(1) : t.text;
      if (!rest.empty()) segs.push_back({ false, rest, width(rest), nullptr });
    }
  }

  std::vector<float> lineWidth { 0 };
  int64_t k = 0;
  float cx = 0;
  auto newLine = [&] {
    ++k;
    lineWidth.push_back(0);
    cx = 0;
  };
  auto place = [&](Segment& s) {
    s.line = k;
    s.x = cx;
    cx += s.width;
    lineWidth[size_t(k)] = cx;
  };
  for (size_t i = 0; i < segs.size();) {
    Segment& s = segs[i];
    if (cx == 0 && !s.emoticon && s.text == " ") {
      segs.erase(segs.begin() + std::ptrdiff_t(i));
      continue;
    }
    const float end = cx + s.width;
    if (!(wrapWidth > 0 && end > wrapWidth)) {
      place(s);
      ++i;
      continue;
    }
    if (!s.emoticon && s.text != " " && s.text.find(' ') != std::string::npos) {
      const auto words = SplitSpaces(s.text);
      std::string accepted, candidate;
      size_t taken = 0;
      float acceptedWidth = 0;
      for (size_t w = 0; w < words.size(); ++w) {
        candidate = w == 0 ? words[0] : candidate + " " + words[w];
        const float cw = width(candidate);
        if (!(wrapWidth >= cx + cw && cw <= s.width)) break;
        accepted = candidate, acceptedWidth = cw, taken = w + 1;
      }
      if (taken > 0) {
        std::string rest;
        for (size_t w = taken; w < words.size(); ++w) rest += (w > taken ? " " : "") + words[w];
        s.text = accepted;
        s.width = acceptedWidth;
        place(s);
        Segment tail { false, rest, width(rest), nullptr };
        segs.insert(segs.begin() + std::ptrdiff_t(i) + 1, tail);
        newLine();
        ++i;
        continue;
      }
    }
    if (cx == 0 && !s.emoticon && s.text != " " && s.text != "\t") {
      size_t cut = 0, chars = 0, total = 0;
      for (size_t at = 0; at < s.text.size(); at = NextChar(s.text, at)) ++total;
      for (size_t at = 0; at < s.text.size();) {
        const size_t next = NextChar(s.text, at);
        if (cut > 0 && width(s.text.substr(0, next)) > wrapWidth) break;
        cut = next, ++chars, at = next;
      }
      if (chars > 0 && chars < total) {
        Segment tail { false, s.text.substr(cut), 0, nullptr };
        tail.width = width(tail.text);
        s.text.resize(cut);
        s.width = width(s.text);
        place(s);
        segs.insert(segs.begin() + std::ptrdiff_t(i) + 1, tail);
        newLine();
        ++i;
        continue;
      }
    }
    if (cx > 0) {
      newLine();
    } else {
      place(s);
      ++i;
    }
  }

  // Trailing space or tab: not counted in its line's width.
  std::vector<int64_t> lastOnLine(lineWidth.size(), -1);
  for (size_t i = 0; i < segs.size(); ++i)
    if (segs[i].line >= 0) lastOnLine[size_t(segs[i].line)] = int64_t(i);
  for (size_t l = 0; l < lineWidth.size(); ++l) {
    if (lastOnLine[l] < 0) continue;
    const Segment& s = segs[size_t(lastOnLine[l])];
    if (s.emoticon) continue;
    if (s.text == " " && lineWidth[l] >= S) lineWidth[l] -= S;
    else if (s.text == "\t" && lineWidth[l] >= s.width) lineWidth[l] -= s.width;
  }
  float widest = 0;
  for (float w : lineWidth) widest = std::max(widest, w);
  const std::vector<float> size { widest, float(double(lineWidth.size()) * double(H)) };

  if (draw) {
    const float picOff = (H - E) / 2, textOff = (H - T) / 2;
    for (const Segment& s : segs) {
      if (s.line < 0) continue;
      const float top = float(s.line) * H;
      const float shift = centred && wrapWidth > 0 ? (wrapWidth - lineWidth[size_t(s.line)]) / 2 : 0;
      if (s.emoticon) {
        if (s.picture)
          g.DrawPicture(true, s.picture, int64_t(s.x + x + shift), int64_t(top + y + picOff), int64_t(E), int64_t(E), 0,
                        0, s.picture->Width, s.picture->Height);
      } else if (!s.text.empty() && s.text != " " && s.text != "\t") {
        g.DrawString(s.text, s.x + x + shift, top + y + textOff, 0, 0);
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
