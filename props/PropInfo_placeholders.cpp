// The placeholder pictures of props that cannot be shown.
#include "core/Strings.h"
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "props/PropInfo.h"

// Builds prop records and draws the two pictures that stand in for a prop that cannot be shown.
// The constructor narrows flags and offsets to signed 16 bits, so an offset of 65535 counts as -1
// and is kept as -22. Without a picture it falls back on FailedProp, while DecodeErrorProp uses
// FitLines to size its two texts before centring them.
PropInfo::PropInfo(int64_t id, uint32_t crc, int64_t offX, int64_t offY, int64_t flags,
                   std::shared_ptr<fw::Picture> pic)
    : ID(id),
      CRC(crc),
      FLAG(int64_t(int16_t(uint16_t(flags)))),
      OffX(int16_t(uint16_t(int64_t(int16_t(uint16_t(offX))) - 21))),
      OffY(int16_t(uint16_t(int64_t(int16_t(uint16_t(offY))) - 21))),
      PROP(std::move(pic)) {
  if (!PROP) {
    PROP = FailedProp()->RBPicture(true);
    isPlaceholder = true;
  }
}

// Paints in the colour already set on g, so the caller chooses black first.
static void frame(fw::Graphics& g) {
  g.FillRect(0, 0, 132, 4);
  g.FillRect(0, 128, 132, 4);
  g.FillRect(0, 0, 4, 132);
  g.FillRect(128, 0, 4, 132);
}

std::shared_ptr<MyPicture> PropInfo::FailedProp() {
  auto pic = MyPicture::New(132, 132, GdiPlus::Format32bppPARGB);
  auto g = pic->Graphics();
  g->FillColor(255, 255, 220, 60);
  g->FillRect(0, 0, 132, 132);
  g->FillColor(255, 0, 0, 0);
  g->FillRect(0, 0, 132, 4);
  g->FillRect(0, 128, 132, 4);
  g->FillRect(0, 0, 4, 132);
  g->FillRect(128, 0, 4, 132);
  return pic;
}

std::vector<std::string> PropInfo::FitLines(fw::Graphics& g, const std::string& text, double maxWidth,
                                            int64_t startSize, int64_t minSize) {
  std::vector<std::string> words;
  for (size_t start = 0;;) {
    size_t at = text.find(' ', start);
    words.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  std::vector<std::string> lines;
  for (int64_t size = startSize; size >= minSize; --size) {
    g.SetTextSize(double(size));
    lines.clear();
    std::string current;
    bool fits = true;
    for (const std::string& word : words) {
      // Two spaces in a row leave an empty word between them, which must not add a gap or a line.
      if (word.empty()) continue;
      if (current.empty()) {
        current = word;
      } else if (g.TextWidth(current + " " + word) <= maxWidth) {
        current += " " + word;
      } else {
        lines.push_back(current);
        current = word;
      }
      // A single word is not broken, so one wider than maxWidth rules this size out.
      if (g.TextWidth(current) > maxWidth) fits = false;
    }
    if (!current.empty()) lines.push_back(current);
    if (fits && lines.size() <= 2) return lines;
  }
  return lines;
}

std::shared_ptr<MyPicture> PropInfo::DecodeErrorProp() {
  auto pic = fw::Picture::New(132, 132);
  auto g = pic->Graphics();
  g->SetForeColor(fw::Color::RGB(250, 160, 150));
  g->FillRect(0, 0, 132, 132);
  g->SetForeColor(fw::Color::RGB(0, 0, 0));
  frame(*g);
  g->SetTextFont("System");
  g->SetBold(true);
  auto title = FitLines(*g, Strings::prop_failed_title(), 112, 15, 9);
  // FitLines leaves its chosen size on g, so size and line height are read here, before the second
  // call replaces them.
  double titleSize = double(int64_t(g->TextSize())), titleLine = g->TextHeight();
  g->SetBold(false);
  auto retry = FitLines(*g, Strings::prop_failed_retry(), 112, 11, 7);
  double retrySize = double(int64_t(g->TextSize())), retryLine = g->TextHeight();
  double block = double(title.size()) * titleLine + 10 + double(retry.size()) * retryLine;
  // A title line of 18 and two retry lines of 13 make a block of 18 + 10 + 26 = 54, which starts
  // at y = 39.
  double y = (132 - block) / 2;
  g->SetForeColor(fw::Color::RGB(0, 0, 0));
  // y is captured by reference, so the second text carries on below the first. Weight and size are
  // set again because measuring left those of the retry text on g.
  auto draw = [&](const std::vector<std::string>& lines, bool bold, double size, double step) {
    g->SetBold(bold);
    g->SetTextSize(size);
    for (const auto& line : lines) {
      g->DrawString(line, (132 - g->TextWidth(line)) / 2, y + g->TextAscent(), 0, false);
      y += step;
    }
  };
  draw(title, true, titleSize, titleLine);
  y += 10;
  draw(retry, false, retrySize, retryLine);
  return MyPicture::New(pic, GdiPlus::Format32bppARGB);
}
