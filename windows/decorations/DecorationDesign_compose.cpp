// Composing the decoration: the background in its four modes, the layers over it, one
// frame of an animation or the still picture, and the fit of the model into a canvas.
#include <algorithm>
#include <cmath>

#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "windows/animedit/OverlayItem.h"
#include "windows/decorations/DecorationDesign.h"

namespace DecorationDesign {

// The smaller of the two axis ratios is taken, so the whole model stays visible, and what is left
// over on the other axis is split into two equal margins. A canvas of 600 × 128 gives the ratios
// 1.17 and 1, so scale 1, offsetX (600 - 512) / 2 = 44 and offsetY 0.
void fitRect(int64_t cw, int64_t ch, double& offsetX, double& offsetY, double& scale) {
  const double w = cw < 1 ? double(kModelW) : double(cw);
  const double h = ch < 1 ? double(kModelH) : double(ch);
  scale = std::min(w / double(kModelW), h / double(kModelH));
  offsetX = (w - double(kModelW) * scale) / 2;
  offsetY = (h - double(kModelH) * scale) / 2;
}

// Undoes fitRect: the margin is taken off, then the scale divided out. On a 1024 × 256 canvas the
// point (512, 128) becomes (256, 64). Points in the margins are not refused; they come out below 0
// or beyond 512 × 128, and the caller has to expect that.
bool canvasToModel(int64_t cw, int64_t ch, int64_t x, int64_t y, double& mx, double& my) {
  double ox = 0, oy = 0, s = 0;
  fitRect(cw, ch, ox, oy, s);
  if (s <= 0) return false;
  mx = (double(x) - ox) / s;
  my = (double(y) - oy) / s;
  return true;
}

// Zoom 1 means "cover": the larger ratio is used, so the picture fills the composition and its
// overhang is cut evenly on both sides. A 512 × 512 picture has the ratios 2 and 0.5, so it is
// drawn 1024 × 1024 at x 0, y (256 - 1024) / 2 = -384.
void bgDestRect(const DecorationEditorState& s, const MyPicture* pic, double& x, double& y, double& w, double& h) {
  x = 0, y = 0, w = double(kComposeW), h = double(kComposeH);
  // Without a usable picture the full composition rectangle set above stands, and the divisions
  // below are not reached.
  if (!pic || pic->Width <= 0 || pic->Height <= 0) return;
  const double W = double(pic->Width), H = double(pic->Height);
  const double cover = std::max(double(kComposeW) / W, double(kComposeH) / H);
  double f = cover * s.mBgScale;
  // A zoom of zero or less would give an empty or mirrored rectangle, so it counts as zoom 1.
  if (f <= 0) f = cover;
  w = f * W;
  h = f * H;
  // The offsets are kept in model units while this rectangle is in composition pixels, hence the
  // factor 2: an offset of 10 moves the picture 20 pixels.
  x = (double(kComposeW) - w) / 2 + 2 * s.mBgOffsetX;
  y = (double(kComposeH) - h) / 2 + 2 * s.mBgOffsetY;
}

// Positions outside 0 to 1 give the end colours. The step is cut towards zero, so a channel does
// not run past its target: from 255 to 45 at 0.5 gives 255 - 105 = 150.
fw::Color blendColor(fw::Color from, fw::Color to, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto mix = [t](int a, int b) { return a + int(std::trunc(double(b - a) * t)); };
  return fw::Color::RGB(mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue));
}

// In each 60 degree sector one channel is full, one is zero and one ramps. Hue 90 gives x 1.5, so
// sector 1 with f 0.5: red 0.5, green 1, blue 0, which is (127, 255, 0).
fw::Color rainbowColor(double hue) {
  while (hue >= 360) hue -= 360;
  while (hue < 0) hue += 360;
  const double x = hue / 60;
  const int k = int(x);
  const double f = x - k;
  double r = 1, g = 0, b = 1 - f;  // the sixth sector
  switch (k) {
    case 0: r = 1, g = f, b = 0; break;
    case 1: r = 1 - f, g = 1, b = 0; break;
    case 2: r = 0, g = 1, b = f; break;
    case 3: r = 0, g = 1 - f, b = 1; break;
    case 4: r = f, g = 0, b = 1; break;
    default: break;
  }
  auto ch = [](double v) { return int(std::trunc(255 * v)); };
  return fw::Color::RGB(ch(r), ch(g), ch(b));
}

// Spreads the background's frames evenly over the animation's: 10 background frames over 4 steps
// show frames 0, 2, 5 and 7. With equal counts each step shows its own frame. A background of
// fewer than two frames stays at 0.
int64_t mapBgFrame(const DecorationEditorState& s, int64_t frameIndex, int64_t frameCount) {
  const int64_t u = int64_t(s.mBgFrames.size()) - 1;
  if (u < 1 || frameCount <= 1) return 0;
  return std::min(frameIndex * (u + 1) / frameCount, u);
}

// An animated background sets the count itself and the popup row is ignored. Otherwise each row
// stands for two more frames: row 0 gives 2, row 5 gives 12, rows from 11 on give 24. Row -1
// computes 0 and is lifted to the minimum of 2.
int64_t frameCountVal(const DecorationEditorState& s, int64_t framesRow) {
  int64_t n = s.BgAnimated() ? std::min<int64_t>(int64_t(s.mBgFrames.size()), kMaxBgFrames)
                             : std::min<int64_t>(2 * (framesRow + 1), kMaxEffectFrames);
  return std::max<int64_t>(n, 2);
}

void DrawBackground(const DecorationEditorState& s, MyGraphics& g, int64_t bgFrameIndex) {
  switch (s.mBgMode) {
    case 1:
      g.FillColor(255, s.mBgColor);
      g.FillRect(0, 0, kComposeW, kComposeH);
      return;
    case 2: {
      // The 256 rows as one column, stretched across: each row keeps its exact colour
      // (its pixels are all alike), at a fraction of the cost of 256 row fills.
      auto column = fw::Picture::New(1, kComposeH, 32);
      uint32_t* px = column->PixelsForOverwrite();
      for (int64_t i = 0; i < kComposeH; ++i) {
        // Dividing by 255 rather than 256 makes the last row exactly 1, so both end colours appear
        // unmixed.
        const double t = double(i) / 255.0;
        // With a third colour each half runs its own full ramp and the middle colour joins them at
        // t 0.5.
        const fw::Color c = !s.mGrad3Used ? blendColor(s.mGrad1, s.mGrad2, t)
                            : t < 0.5     ? blendColor(s.mGrad1, s.mGrad2, 2 * t)
                                          : blendColor(s.mGrad2, s.mGrad3, (t - 0.5) * 2);
        px[i] = 0xFF000000u | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | uint32_t(c.blue);
      }
      if (const auto& native = g.NativeGraphics()) native->DrawPicture(*column, 0, 0, double(kComposeW), double(kComposeH));
      return;
    }
    case 3: {
      std::shared_ptr<MyPicture> pic = s.mBgPic;
      if (!s.mBgFrames.empty()) {
        const int64_t count = int64_t(s.mBgFrames.size());
        // Negative indexes show the first frame and indexes past the end wrap round; a null frame
        // falls back to the still picture.
        int64_t k = std::max<int64_t>(bgFrameIndex, 0);
        if (k >= count) k %= count;
        if (s.mBgFrames[size_t(k)]) pic = s.mBgFrames[size_t(k)];
      }
      if (!pic || pic->Width < 1) return;
      double x = 0, y = 0, w = 0, h = 0;
      bgDestRect(s, pic.get(), x, y, w, h);
      g.DrawPicture(false, pic, int64_t(x), int64_t(y), int64_t(w), int64_t(h), 0, 0, pic->Width, pic->Height);
      return;
    }
    default: return;
  }
}

namespace {

std::shared_ptr<MyPicture> blankComposition() {
  return MyPicture::New(kComposeW, kComposeH, GdiPlus::Format32bppPARGB);
}

}  // namespace

// Layers are drawn in list order, so a later one covers an earlier one. The keyframes are not
// built here: applyEffectKeyframes must have run for the same frameCount, as buildAnimatedFrames
// and previewFrames see to.
std::shared_ptr<MyPicture> composeFrame(const DecorationEditorState& s, int64_t frameIndex, int64_t frameCount) {
  auto pic = blankComposition();
  auto g = pic->Graphics();
  DrawBackground(s, *g, mapBgFrame(s, frameIndex, frameCount));
  // One turn of the colour circle over the animation: of 12 frames, frame 3 has hue 90 and the
  // last one 330, so the loop returns to frame 0 without showing a hue twice.
  const double hue = frameCount < 1 ? 0.0 : double(frameIndex) / double(frameCount) * 360.0;
  for (const auto& layer : s.mLayers) {
    if (!layer) continue;
    // The layer object is shared with the editor's state, so its colour is lent for this one draw
    // and put back. Left in place, the rainbow colour would end up in the editor and in the
    // project file.
    if (layer->decoEffect == 7 && layer->overlayType == 1) {
      const auto kept = layer->fontColor;
      layer->fontColor = rainbowColor(hue);
      layer->DrawOntoAtFrame(*g, kComposeW, kComposeH, frameIndex, 2.0f);
      layer->fontColor = kept;
    } else {
      layer->DrawOntoAtFrame(*g, kComposeW, kComposeH, frameIndex, 2.0f);
    }
  }
  return pic;
}

// The still picture takes background frame 0 and no frame index for the layers, so a rainbow layer
// keeps its own colour here.
std::shared_ptr<MyPicture> ComposeStatic(const DecorationEditorState& s) {
  auto pic = blankComposition();
  auto g = pic->Graphics();
  DrawBackground(s, *g, 0);
  for (const auto& layer : s.mLayers)
    if (layer) layer->DrawOnto(*g, kComposeW, kComposeH, 2.0f);
  return pic;
}

std::shared_ptr<fw::Picture> highQualityFit(const std::shared_ptr<MyPicture>& pic, int64_t w, int64_t h) {
  if (!pic || w <= 0 || h < 1) return nullptr;
  // Every repaint shrinks a whole composition for the canvas: the framework's filtered
  // draw does that at a fraction of the area-averaging resize's cost, which the save keeps.
  if (auto native = pic->RBPicture(true); native && w <= pic->Width && h <= pic->Height) {
    auto fitted = fw::Picture::New(w, h, 32);
    fitted->Graphics()->DrawPicture(*native, 0, 0, double(w), double(h));
    return fitted;
  }
  // Reached when either side would grow or there is no native picture. If the resize fails too,
  // the picture comes back at its own size, so a caller cannot count on w × h.
  if (auto resized = pic->Resize(w, h, 7, false)) return resized->RBPicture(true);
  return pic->RBPicture(true);
}

}  // namespace DecorationDesign
