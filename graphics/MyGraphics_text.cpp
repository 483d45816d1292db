// MyGraphics: text drawn at a top-left point, wrapped to a width, and measured.
#include "graphics/MyGraphics.h"
#include "platform/draw/Graphics.h"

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
    for (size_t i = 0; i < lines.size(); ++i) {
      g.DrawString(lines[i], double(x), double(base) + double(i) * double(lineHeight), 0, false);
    }
    return;
  }
  g.DrawString(text, double(x), g.TextAscent() + double(y), 0, false);
}

std::vector<float> MyGraphics::StringSize(const std::string& text, float width, float) {
  if (!mNativeG) return {0, 0};
  fw::Graphics& g = *mNativeG;
  fontSetUp(g);
  double textWidth = g.TextWidth(text), lineHeight = g.TextHeight();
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

// UTF-8 characters of a word, each as its bytes.
static std::vector<std::string> characters(const std::string& word) {
  std::vector<std::string> out;
  for (size_t i = 0; i < word.size();) {
    unsigned char c = static_cast<unsigned char>(word[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    n = std::min(n, word.size() - i);
    out.push_back(word.substr(i, n));
    i += n;
  }
  return out;
}

static std::vector<std::string> splitAt(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

std::vector<std::string> MyGraphics::WrapTextLinesMac(fw::Graphics& g, const std::string& text, float width) {
  std::vector<std::string> result;
  if (text.empty()) return result;
  if (width <= 0) return {text};
  for (const std::string& paragraph : splitAt(text, '\n')) {
    std::string current;
    for (const std::string& word : splitAt(paragraph, ' ')) {
      if (float(g.TextWidth(word)) > width) {
        if (!current.empty()) result.push_back(current);
        current.clear();
        std::string chunk;
        for (const std::string& ch : characters(word)) {
          std::string test = chunk + ch;
          if (g.TextWidth(test) > double(width) && !chunk.empty()) {
            result.push_back(chunk);
            chunk = ch;
          } else {
            chunk = test;
          }
        }
        current = chunk;
      } else {
        std::string candidate = current.empty() ? word : current + " " + word;
        if (g.TextWidth(candidate) > double(width) && !current.empty()) {
          result.push_back(current);
          current = word;
        } else {
          current = candidate;
        }
      }
    }
    if (!current.empty()) result.push_back(current);
  }
  return result;
}
