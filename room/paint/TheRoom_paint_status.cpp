// The status band: the main window's status message on a tinted strip at the bottom of
// the visible part of the room.
#include <algorithm>
#include <memory>

#include "core/Pref.h"
#include "graphics/MyGraphics.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "room/EmoticonTextHooks.h"
#include "room/TheRoom.h"
#include "room/paint/PaintHooks.h"

namespace {
double Zoom(float zoom) { return zoom > 0 ? double(zoom) : 1.0; }
// A band is one line of a window's width: no text that shows in it has a fitting start of
// more characters, and a longer start is not looked for.
constexpr int64_t kBandFitChars = 2048;
}  // namespace

std::string TheRoom::StatusBandRect(double& left, double& top, double& width, double& height, double& fontSize) {
  auto& shown = RoomModelHooks::Current().IsShownRoom;
  if (shown && !shown(*this)) return {};
  const auto band = PaintHooks::Get().StatusBandState(*this);
  if (!band.compact || band.text.empty() || !band.hasCanvas) return {};
  const double z = Zoom(zoom);
  const double o = std::max(0.0, -band.canvasLeft) / z;
  const double t = std::max(0.0, -band.canvasTop) / z;
  double vw = std::min(band.viewWidth, band.canvasWidth) / z;
  double vh = std::min(band.viewHeight, band.canvasHeight) / z;
  if (CurrentBG) {
    if (o + vw > double(CurrentBG->Width())) vw = double(CurrentBG->Width()) - o;
    if (t + vh > double(CurrentBG->Height())) vh = double(CurrentBG->Height()) - t;
  }
  int64_t fs = Pref::statusBandFontSize;
  if (fs < 9 || fs > 30) fs = 11;
  height = 2.0 * double(fs) / z;
  fontSize = double(fs) / z;
  left = o + 6 / z;
  width = vw - 12 / z;
  top = t + vh - height - 6 / z;
  if (width < 60 / z || 2 * height > vh) return {};
  return band.text;
}

namespace {
// The band's text has emoticon pictures to lay out, and the emoticon layer is there to do it.
bool bandHasEmoticons(const std::string& text) {
  const auto& h = EmoticonTextHooks::Current();
  return h.HasEmoticons && h.MeasureLineWithEmoticons && h.DrawLineWithEmoticons && h.HasEmoticons(text);
}
// The band's surface seen by the emoticon layout, in the surface's own font.
std::unique_ptr<MyGraphics> bandSurface(fw::Graphics& surface) {
  auto g = std::make_unique<MyGraphics>(std::shared_ptr<fw::Graphics>(&surface, [](fw::Graphics*) {}));
  g->TextFont = surface.TextFont();
  g->TextSize = float(surface.TextSize());
  g->bold = surface.Bold();
  g->italic = surface.Italic();
  return g;
}
}  // namespace

double TheRoom::StatusBandWidth(fw::Graphics& surface, const std::string& text, double emoticonSize) {
  if (!bandHasEmoticons(text)) return surface.TextWidthOfLines(text);
  auto g = bandSurface(surface);
  return double(EmoticonTextHooks::Current().MeasureLineWithEmoticons(*g, text, float(emoticonSize))[0]);
}

std::string TheRoom::StatusBandFit(fw::Graphics& surface, const std::string& text, double maxWidth,
                                   double emoticonSize) {
  const double size = surface.TextSize();
  if (text == mBandFitText && std::abs(maxWidth - mBandFitW) < 0.5 && std::abs(size - mBandFitSize) < 0.001 &&
      emoticonSize == mBandFitEmo)
    return mBandFitResult;
  std::string result = text;
  // A long text whose start is already too wide is not measured whole.
  const int64_t chars = fw::String::Len(text);
  bool headWider = false;
  for (int64_t head = 256; !headWider && head <= kBandFitChars && head < chars; head *= 8)
    headWider = StatusBandWidth(surface, fw::String::Left(text, head), emoticonSize) > maxWidth;
  if (headWider || StatusBandWidth(surface, text, emoticonSize) > maxWidth) {
    // The longest start that fits with the ellipsis (one character at least): the width
    // grows with the start, so it is found by doubling the start from a short one and then
    // by halves, each measure no longer than about twice the start kept. Measuring each
    // length in turn cost a long text the square of its length.
    auto fits = [&](int64_t chars) {
      return StatusBandWidth(surface, fw::String::Left(text, chars) + "\u2026", emoticonSize) <= maxWidth;
    };
    int64_t kept = 1;
    int64_t lo = 2, hi = std::min(chars - 1, kBandFitChars);
    for (int64_t probe = std::min<int64_t>(64, hi); lo <= hi; probe = std::min(hi, 2 * probe)) {
      if (!fits(probe)) {
        hi = probe - 1;
        break;
      }
      kept = probe;
      lo = probe + 1;
    }
    for (; lo <= hi;) {
      const int64_t mid = lo + (hi - lo) / 2;
      if (fits(mid)) {
        kept = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    result = fw::String::Left(text, kept) + "\u2026";
  }
  mBandFitText = text;
  mBandFitW = maxWidth;
  mBandFitSize = size;
  mBandFitEmo = emoticonSize;
  mBandFitResult = result;
  return result;
}

void TheRoom::DrawStatusBandNative(fw::Graphics* surface) {
  if (!surface) return;
  double left = 0, top = 0, width = 0, height = 0, fontSize = 0;
  const std::string text = StatusBandRect(left, top, width, height, fontSize);
  if (text.empty()) return;
  const double z = Zoom(zoom);
  const auto band = PaintHooks::Get().StatusBandState(*this);
  fw::Graphics& gr = *surface;
  if (band.hasTint) {
    gr.SetTransparency(double(255 - band.alpha) * 100.0 / 255.0);
    gr.SetForeColor(band.tint);
  } else {
    gr.SetTransparency(40);
    gr.SetForeColor(fw::Color::RGB(0, 0, 0));
  }
  gr.FillRoundRect(left, top, width, height, 14 / z, 14 / z);
  gr.SetTransparency(0);
  gr.SetTextFont("System");
  gr.SetTextSize(double(float(fontSize)));
  gr.SetBold(false);
  gr.SetItalic(false);
  gr.SetForeColor(band.ink);
  if (bandHasEmoticons(text)) {
    // The pictures a little taller than the text, in screen pixels as the band's font is.
    const double e = 4 / z + double(float(fontSize));
    const std::string fitted = StatusBandFit(gr, text, width - 20 / z, e);
    auto g = bandSurface(gr);
    const auto& h = EmoticonTextHooks::Current();
    const auto size = h.MeasureLineWithEmoticons(*g, fitted, float(e));
    h.DrawLineWithEmoticons(*g, fitted, float(left + (width - size[0]) / 2), float(top + (height - size[1]) / 2),
                            float(e));
    return;
  }
  const std::string fitted = StatusBandFit(gr, text, width - 20 / z, 0);
  const double x = left + (width - gr.TextWidthOfLines(fitted)) / 2;
  const double y = top + (height + gr.TextAscent()) / 2 - 1 / z;
  gr.DrawStringLines(fitted, x, y);
}
