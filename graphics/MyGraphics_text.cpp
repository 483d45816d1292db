// MyGraphics: text drawn at a top-left point, wrapped to a width, and measured.
#include "graphics/MyGraphics.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "platform/base/TextCacheBytes.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/LineHead.h"

void MyGraphics::fontSetUp(fw::Graphics& g) const {
  if (!TextFont.empty()) g.SetTextFont(TextFont);
  if (TextSize > 0) g.SetTextSize(double(TextSize));
  g.SetBold(bold);
  g.SetItalic(italic);
}

void MyGraphics::DrawString(const std::string& text, float x, float y, float width, float) {
  if (!mNativeG) return;
  fw::Graphics& g = *mNativeG;
  fontSetUp(g);
  if (mCurrentColorSet) g.SetForeColor(mCurrentColor);
  if (width > 0 && wrap) {
    std::vector<std::string> lines = WrapTextLinesMac(g, text, width);
    float lineHeight = float(g.TextHeight());
    float base = float(g.TextAscent() + double(y));
    // Lines wholly outside the clip, with a line's room to spare for accents, are not
    // laid out.
    const fw::Graphics::Rect clip = g.ClipBounds();
    for (size_t i = 0; i < lines.size(); ++i) {
      const double at = double(base) + double(i) * double(lineHeight);
      if (at - 2 * double(lineHeight) > clip.y + clip.height) break;
      if (at + 2 * double(lineHeight) < clip.y) continue;
      g.DrawStringLines(lines[i], double(x), at);
    }
    return;
  }
  g.DrawStringLines(text, double(x), g.TextAscent() + double(y));
}

std::vector<float> MyGraphics::StringSize(const std::string& text, float width, float) {
  if (!mNativeG) return {0, 0};
  fw::Graphics& g = *mNativeG;
  fontSetUp(g);
  double textWidth = g.TextWidthOfLines(text), lineHeight = g.TextHeight();
  if (width <= 0 || width >= float(textWidth)) return {float(textWidth), float(lineHeight)};
  std::vector<std::string> lines = WrapTextLinesMac(g, text, width);
  float widest = 0;
  for (const auto& line : lines) widest = std::max(widest, float(g.TextWidth(line)));
  size_t n = std::max<size_t>(lines.size(), 1);
  return {widest, float(double(float(lineHeight)) * double(n))};
}

int32_t MyGraphics::MyFontStyle() const {
  return (bold ? GdiPlus::Bold : 0) | (italic ? GdiPlus::Italic : 0) | (Underline ? GdiPlus::Underline : 0) |
         (Strikeout ? GdiPlus::Strikeout : 0);
}

namespace {

size_t charLength(const std::string_view& s, size_t at) {
  unsigned char c = static_cast<unsigned char>(s[at]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  return std::min(n, s.size() - at);
}

// The lines of a text wrapped at a width, and the widths for which wrapping gives the same
// lines: every comparison with the width came out the same for any width in
// [widestKept, narrowestBroken). Measuring a bubble and drawing it wrap the same text at
// its wrap width and then at the width measured, so the second wrap is found here.
struct Wrapped {
  std::vector<std::string> lines;
  double widestKept = 0;
  double narrowestBroken = 0;
};

struct WrapKey {
  std::string font;
  double size;
  bool bold, italic;
  std::string text;
  bool operator==(const WrapKey&) const = default;
};
struct WrapKeyHash {
  size_t operator()(const WrapKey& k) const {
    return std::hash<std::string>{}(k.text) ^ (std::hash<std::string>{}(k.font) * 31) ^
           (std::hash<double>{}(k.size) * 131) ^ (size_t(k.bold) << 1) ^ size_t(k.italic);
  }
};

constexpr size_t kMaxWraps = 256;

// The texts a wrap is kept by and its lines: a spot's name may be as long as a room likes.
size_t keptBytes(const WrapKey& k, const Wrapped& w) {
  size_t bytes = k.font.size() + k.text.size() + 128;
  for (const std::string& line : w.lines) bytes += line.size() + sizeof(std::string);
  return bytes;
}

// Each line goes to emit as it is cut; the wrap ends early when emit answers false.
template <class Emit> Wrapped wrapAt(fw::Graphics& g, std::string_view text, float width, Emit emit) {
  Wrapped w;
  w.narrowestBroken = std::numeric_limits<double>::infinity();
  const double limit = double(width);
  // One comparison with the width: true when the measure is wider.
  auto wider = [&](double measure) {
    if (measure > limit) {
      w.narrowestBroken = std::min(w.narrowestBroken, measure);
      return true;
    }
    w.widestKept = std::max(w.widestKept, measure);
    return false;
  };
  // Lines are always one stretch of a paragraph: words joined by the spaces between them,
  // or the characters of a word, so they are measured as views of the text.
  size_t paragraphStart = 0;
  for (;;) {
    const size_t paragraphEnd = std::min(text.find('\n', paragraphStart), text.size());
    const std::string_view paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
    size_t currentStart = 0, currentEnd = 0;
    bool hasCurrent = false;
    auto current = [&] { return paragraph.substr(currentStart, currentEnd - currentStart); };
    size_t wordStart = 0;
    for (;;) {
      const size_t wordEnd = std::min(paragraph.find(' ', wordStart), paragraph.size());
      const std::string_view word = paragraph.substr(wordStart, wordEnd - wordStart);
      // A long word whose head is already too wide is not measured whole.
      const std::string_view head = fw::LineHead(word);
      const bool headWider = head.size() < word.size() && double(float(g.TextWidth(head))) > limit;
      if (headWider ? wider(double(float(g.TextWidth(head)))) : wider(double(float(g.TextWidth(word))))) {
        if (hasCurrent && currentEnd > currentStart && !emit(w, current())) return w;
        // The word's characters: a chunk grows while it fits.
        size_t chunkStart = wordStart, chunkEnd = wordStart;
        for (size_t at = 0; at < word.size();) {
          const size_t n = charLength(word, at);
          const size_t testEnd = wordStart + at + n;
          const bool chunkEmpty = chunkEnd == chunkStart;
          if (!chunkEmpty && wider(g.TextWidth(paragraph.substr(chunkStart, testEnd - chunkStart)))) {
            if (!emit(w, paragraph.substr(chunkStart, chunkEnd - chunkStart))) return w;
            chunkStart = wordStart + at;
          }
          chunkEnd = testEnd;
          at += n;
        }
        currentStart = chunkStart, currentEnd = chunkEnd;
        hasCurrent = true;
      } else if (!hasCurrent || currentEnd == currentStart) {
        // An empty line takes the word as it is (the width is not asked).
        currentStart = wordStart, currentEnd = wordEnd;
        hasCurrent = true;
      } else if (wider(g.TextWidth(paragraph.substr(currentStart, wordEnd - currentStart)))) {
        if (!emit(w, current())) return w;
        currentStart = wordStart, currentEnd = wordEnd;
      } else {
        currentEnd = wordEnd;
      }
      if (wordEnd >= paragraph.size()) break;
      wordStart = wordEnd + 1;
    }
    if (hasCurrent && currentEnd > currentStart && !emit(w, current())) return w;
    if (paragraphEnd >= text.size()) break;
    paragraphStart = paragraphEnd + 1;
  }
  return w;
}

}  // namespace

std::vector<std::string> MyGraphics::WrapTextLinesMac(fw::Graphics& g, const std::string& text, float width) {
  if (text.empty()) return {};
  if (width <= 0) return {text};
  static std::unordered_map<WrapKey, Wrapped, WrapKeyHash> wraps;
  static fw::TextCacheBytes wrapBytes;
  WrapKey key{ g.TextFont(), g.TextSize(), g.Bold(), g.Italic(), text };
  if (auto it = wraps.find(key); it != wraps.end()) {
    const Wrapped& w = it->second;
    if (w.widestKept <= double(width) && double(width) < w.narrowestBroken) return w.lines;
    wrapBytes.Release(keptBytes(it->first, w));
    wraps.erase(it);
  }
  Wrapped w = wrapAt(g, text, width, [](Wrapped& into, std::string_view line) {
    into.lines.emplace_back(line);
    return true;
  });
  auto lines = w.lines;
  auto dropAll = [&] {
    wraps.clear();
    wrapBytes.Release(wrapBytes.Held());
  };
  if (wraps.size() >= kMaxWraps) dropAll();
  const size_t bytes = keptBytes(key, w);
  if (wrapBytes.Admit(bytes, dropAll)) wraps.emplace(std::move(key), std::move(w));
  return lines;
}

void MyGraphics::WrapTextLinesEach(fw::Graphics& g, std::string_view text, float width,
                                   const std::function<bool(std::string_view line)>& line) {
  if (text.empty()) return;
  if (width <= 0) {
    line(text);
    return;
  }
  wrapAt(g, text, width, [&](Wrapped&, std::string_view cut) { return line(cut); });
}
