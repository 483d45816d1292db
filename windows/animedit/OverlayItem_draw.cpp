// Overlay layers: drawing at a pose, text layout.
#include <algorithm>

#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "ui/emoticons/Emoticons.h"
#include "windows/animedit/OverlayItem.h"

namespace {
constexpr double kPi = 3.14159265358979;

// Puts the native canvas's state back however the drawing ends.
struct CanvasState {
  // A null canvas is accepted, and then neither saving nor restoring happens.
  explicit CanvasState(fw::Graphics* g) : g(g) {
    if (g) g->SaveState();
  }
  ~CanvasState() {
    if (g) g->RestoreState();
  }
  fw::Graphics* g;
};
}  // namespace

void OverlayItem::drawPictureAt(MyGraphics& g, const std::shared_ptr<MyPicture>& pic, int64_t left, int64_t top,
                                int64_t dw, int64_t dh) {
  // The layer's opacity reaches the picture through its own Opacity, put back after.
  const float was = pic->Opacity();
  // The destructor also runs when drawing throws. The picture is held through a shared pointer, so
  // a leftover opacity would show wherever else it is drawn.
  struct Back {
    MyPicture& p;
    float v;
    ~Back() { p.SetOpacity(v); }
  } back{*pic, was};
  pic->SetOpacity(opacity);
  g.DrawPicture(false, pic, left, top, dw, dh, 0, 0, pic->Width, pic->Height);
}

void OverlayItem::drawEmoticon(MyGraphics& g, float ox, float oy, float f) {
  auto pic = Emoticons::EmoticonImage(emoticonIndex);
  if (!pic) return;
  // 48 is the natural side at factor 1 and 100 percent; factor 2 at 50 percent gives 48 again. The
  // same whole-number half is used on both axes to centre the square.
  const int64_t side = std::max<int64_t>(8, int64_t(48.0 * double(f) * double(scalePercent) / 100.0));
  const int64_t half = side / 2;
  drawPictureAt(g, pic, int64_t(double(ox) - double(half)), int64_t(double(oy) - double(half)), side, side);
}

void OverlayItem::drawSticker(MyGraphics& g, float ox, float oy, float f) {
  if (!stickerImage || stickerImage->Width <= 0 || stickerImage->Height <= 0) return;
  const double k = double(f) * double(scalePercent) / 100.0;
  // Each side has its own minimum of 4, so a thin sticker can lose its proportions when small: 200
  // × 10 at 10 percent is drawn 20 × 4.
  const int64_t dw = std::max<int64_t>(4, int64_t(double(stickerImage->Width) * k));
  const int64_t dh = std::max<int64_t>(4, int64_t(double(stickerImage->Height) * k));
  drawPictureAt(g, stickerImage, int64_t(double(ox) - double(dw / 2)), int64_t(double(oy) - double(dh / 2)), dw, dh);
}

void OverlayItem::drawText(MyGraphics& g, int64_t w, float ox, float oy, float f) {
  if (text.empty()) return;
  const int64_t p = std::max<int64_t>(6, int64_t(double(fontSize) * double(f) * double(scalePercent) / 100.0));
  // The font must be set before `GetRenderLines`, which measures words in whatever font the
  // surface currently has.
  g.TextFont = fontName.empty() ? "Arial" : fontName;
  g.TextSize = float(p);
  g.bold = true;
  const std::vector<std::string> lines = GetRenderLines(g, w);
  const int64_t n = int64_t(lines.size());
  if (n == 0) return;
  const float L = float(p) * 1.2f;
  // Clamping comes before the narrowing to a byte, so an opacity above 1 cannot wrap round to a
  // faint value. An opacity of 0.5 gives 127, and the shadow then gets 69.
  const uint8_t alpha = uint8_t(std::clamp<int64_t>(int64_t(double(opacity) * 255.0), 0, 255));
  // Centres the block of lines on the origin, then moves down 0.85 of the text size to the first
  // line's drawing position. With size 20 and two lines, L is 24, T is -24 + 17 = -7, and the
  // second line sits at 17.
  const float T = -(L * float(n)) / 2 + float(p) * 0.85f;
  const float o = float(std::max<int64_t>(1, int64_t(double(f) + 0.5)));
  const float s = float(std::max<int64_t>(2, p / 12));
  const uint8_t shadowAlpha = uint8_t(std::clamp<int64_t>(int64_t(double(alpha) * 0.55), 0, 255));
  const fw::Color black = fw::Color::RGB(0, 0, 0);
  for (int64_t i = 0; i < n; ++i) {
    const std::string& line = lines[size_t(i)];
    // Blank lines are not drawn but still take up their height, since the position comes from the
    // index i.
    if (line.empty()) continue;
    const float lw = g.StringSize(line, 0, 0)[0];
    const float lx = ox - lw / 2;
    const float ly = (T + oy) + L * float(i);
    // The order matters: shadow first, then four black copies shifted diagonally as the outline,
    // and the coloured text last so that it covers them.
    if (hasShadow) {
      g.FillColor(shadowAlpha, black);
      g.DrawString(line, lx + s, ly + s, 0, 0);
    }
    if (hasOutline) {
      g.FillColor(alpha, black);
      g.DrawString(line, lx - o, ly - o, 0, 0);
      g.DrawString(line, lx + o, ly - o, 0, 0);
      g.DrawString(line, lx - o, ly + o, 0, 0);
      g.DrawString(line, lx + o, ly + o, 0, 0);
    }
    g.FillColor(alpha, fontColor);
    g.DrawString(line, lx, ly, 0, 0);
  }
}

void OverlayItem::DrawOnto(MyGraphics& g, int64_t w, int64_t h, float factor) {
  if (!visible) return;
  const float cx = float(double(x) * double(w));
  const float cy = float(double(y) * double(h));
  // A factor below 0.1, including zero and negatives, counts as 1.
  const float f = factor < 0.1f ? 1.0f : factor;
  fw::Graphics* native = g.NativeGraphics().get();
  CanvasState saved(native);
  float ox = cx, oy = cy;
  if (native) {
    // Moving the origin to the layer's centre before rotating makes the layer turn about itself
    // instead of the canvas corner. The helpers then draw around (0, 0). Without a native canvas
    // they draw around (cx, cy), unrotated.
    native->Translate(double(cx), double(cy));
    if (angle != 0) native->Rotate(double(angle) * kPi / 180.0);
    ox = 0;
    oy = 0;
  }
  switch (overlayType) {
    case kEmoticon:
      drawEmoticon(g, ox, oy, f);
      break;
    case kText:
      drawText(g, w, ox, oy, f);
      break;
    case kSticker:
      drawSticker(g, ox, oy, f);
      break;
    default:
      break;
  }
}

void OverlayItem::DrawOntoAtFrame(MyGraphics& g, int64_t w, int64_t h, int64_t frame, float factor) {
  if (frame < 0 || keyframes.empty()) {
    DrawOnto(g, w, h, factor);
    return;
  }
  // The pose is a separate copy, taken while the fields still hold the base values, and `base`
  // records those values before the assignments below. `DrawOnto` reads the fields, so it needs no
  // knowledge of keyframes.
  const OverlayKeyframe pose = GetInterpolatedAt(frame);
  struct Base {
    OverlayItem& o;
    float x, y, angle, opacity;
    int64_t scale;
    ~Base() {
      o.x = x;
      o.y = y;
      o.angle = angle;
      o.opacity = opacity;
      o.scalePercent = scale;
    }
  } base{*this, x, y, angle, opacity, scalePercent};
  x = pose.x;
  y = pose.y;
  angle = pose.angle;
  scalePercent = pose.scalePercent;
  opacity = pose.opacity;
  DrawOnto(g, w, h, factor);
}

std::vector<std::string> OverlayItem::GetRenderLines(MyGraphics& g, int64_t w) const {
  std::vector<std::string> paragraphs = SplitParagraphs(text);
  if (!wrapEnabled) return paragraphs;
  // A target 110 wide wraps at 90; anything narrower than 60 still gets 40.
  const float limit = float(std::max<int64_t>(40, w - 20));
  std::vector<std::string> lines;
  for (const std::string& para : paragraphs) {
    if (para.empty()) {
      lines.emplace_back();
      continue;
    }
    std::string current;
    size_t start = 0;
    while (true) {
      const size_t sp = para.find(' ', start);
      const std::string word = para.substr(start, sp == std::string::npos ? std::string::npos : sp - start);
      const std::string candidate = current.empty() ? word : current + " " + word;
      // The first word is accepted unmeasured, so a word wider than the limit gets a line of its
      // own and is never split.
      if (current.empty() || g.StringSize(candidate, 0, 0)[0] <= limit) {
        current = candidate;
      } else {
        lines.push_back(current);
        current = word;
      }
      if (sp == std::string::npos) break;
      start = sp + 1;
    }
    // A paragraph of nothing but spaces ends with `current` empty and adds no line, so wrapped
    // text can yield no lines at all; `drawText` returns early in that case.
    if (!current.empty()) lines.push_back(current);
  }
  return lines;
}
