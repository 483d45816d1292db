// The animation editor's window-free frame work: placement, video crop and rates, fit
// delays, whole-list transforms, tracking's grey images and block match, the eraser.
#include "graphics/AnimFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "graphics/PixelBrush.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"

namespace AnimFrames {

namespace {
// Scaled sides are cut to whole pixels, so 3 pixels at 20 % would come out as 0; this keeps a side
// of 1.
int64_t atLeast1(int64_t v) { return v < 1 ? 1 : v; }

// A new transparent picture of side × side with the scaled copy drawn at (x, y).
std::shared_ptr<MyPicture> placeOnSquare(const std::shared_ptr<MyPicture>& frame, int64_t side, const Placement& p,
                                         bool& made) {
  // Stays false until both the square and the scaled copy exist. The square is returned either
  // way, so the caller decides between a blank picture and its own source.
  made = false;
  auto result = MyPicture::New(side, side, GdiPlus::Format32bppARGB);
  auto scaled = frame->Resize(p.w, p.h, 7, true);
  if (!result->mNativePic || !scaled || !scaled->mNativePic) return result;
  made = true;
  auto g = result->Graphics();
  g->DrawPicture(false, scaled, p.x, p.y, 0, 0, 0, 0, 0, 0);
  return result;
}
}  // namespace

Placement PreviewPlacement(int64_t frameW, int64_t frameH, int64_t zoomPercent, int64_t panX, int64_t panY,
                           int64_t offsetX, int64_t offsetY) {
  double z = double(zoomPercent) / 100.0;
  if (z <= 0) z = 1;
  Placement p;
  // The size comes first because the corner depends on it: the pan shares out what the scaled
  // frame leaves of the 220 pixels.
  p.w = atLeast1(int64_t(double(frameW) * z));
  p.h = atLeast1(int64_t(double(frameH) * z));
  // The integer pan multiplies first: pan 29 over a 100-pixel margin gives 29.
  p.x = int64_t(double(panX * (kPreviewSide - p.w)) / 100.0) + offsetX;
  // A frame 50 high at 100 % and pan 50 leaves 170, so y is 85. One 440 high leaves −220 and gets
  // y −110, which shows its middle.
  p.y = int64_t(double(panY * (kPreviewSide - p.h)) / 100.0) + offsetY;
  return p;
}

std::shared_ptr<MyPicture> ApplyFrameZoomPan(const std::shared_ptr<MyPicture>& frame, int64_t zoomPercent,
                                             int64_t panX, int64_t panY, int64_t offsetX, int64_t offsetY) {
  if (!frame) return frame;
  const Placement p = PreviewPlacement(frame->Width, frame->Height, zoomPercent, panX, panY, offsetX, offsetY);
  bool made = false;
  auto result = placeOnSquare(frame, kPreviewSide, p, made);
  return made ? result : frame;
}

Placement RenderPlacement(int64_t frameW, int64_t frameH, int64_t side, double zoom, double panX, double panY) {
  Placement p;
  // A zoom of 0 is not replaced by 1 as in PreviewPlacement; the frame shrinks to a single pixel.
  p.w = atLeast1(int64_t(double(frameW) * zoom));
  p.h = atLeast1(int64_t(double(frameH) * zoom));
  // The pan here is a fraction: pan 29 % of a 100-pixel margin gives 28 (0.29 × 100).
  p.x = int64_t(double(side - p.w) * panX);
  p.y = int64_t(double(side - p.h) * panY);
  return p;
}

std::shared_ptr<MyPicture> RenderFrameWithZoomPan(const std::shared_ptr<MyPicture>& source, int64_t side, double zoom,
                                                  double panX, double panY) {
  // A missing or empty source still gives a blank square of the asked side, so callers need no
  // special case for it.
  if (!source || source->Width <= 0 || source->Height <= 0) {
    return MyPicture::New(side, side, GdiPlus::Format32bppARGB);
  }
  bool made = false;
  // The flag is ignored here: when scaling fails the blank square is the result, while
  // ApplyFrameZoomPan hands back its frame.
  return placeOnSquare(source, side, RenderPlacement(source->Width, source->Height, side, zoom, panX, panY), made);
}

namespace {
int64_t clampZoom(int64_t z) { return std::clamp<int64_t>(z, 0, 100); }

// The pan counts only for a side that overflows 220. Drawn 440 at pan 25 starts at −55, and pan
// 100 gives −220, which lines up the far edges. Pans are expected in 0 .. 100, since they are not
// clamped like the zoom.
int64_t cropOffset(int64_t drawn, int64_t pan) {
  if (drawn <= kPreviewSide) return (kPreviewSide - drawn) / 2;
  return -int64_t(double(pan * (drawn - kPreviewSide)) / 100.0);
}
}  // namespace

// At least one side must be above 0, as the longer one is the divisor; CropFrame checks both
// first. A 440 × 220 frame at zoom 0 has scale 0.5 and is drawn 220 × 110 at (0, 55).
Placement CropPlacement(int64_t frameW, int64_t frameH, int64_t zoom, int64_t panX, int64_t panY) {
  const int64_t side = std::max(frameW, frameH);
  const double scale = (double(kPreviewSide) / double(side)) * (1 + 0.09 * double(clampZoom(zoom)));
  Placement p;
  p.w = atLeast1(int64_t(double(frameW) * scale));
  p.h = atLeast1(int64_t(double(frameH) * scale));
  p.x = cropOffset(p.w, panX);
  p.y = cropOffset(p.h, panY);
  return p;
}

std::shared_ptr<MyPicture> CropFrame(const std::shared_ptr<MyPicture>& picture, int64_t zoom, int64_t panX,
                                     int64_t panY) {
  // An unusable picture, or a failed result below, gives back the same object and not a copy, so
  // the return value may be shared with the caller's source.
  if (!picture || picture->Width < 1 || picture->Height < 1) return picture;
  const Placement p = CropPlacement(picture->Width, picture->Height, zoom, panX, panY);
  auto result = MyPicture::New(kPreviewSide, kPreviewSide, GdiPlus::Format32bppARGB);
  if (!result->mNativePic) return picture;
  result->Graphics()->DrawPicture(false, picture, p.x, p.y, p.w, p.h, 0, 0, 0, 0);
  return result;
}

int64_t VideoSourceSide(int64_t zoom) {
  // The longer side CropPlacement draws at this zoom, so a frame decoded at that size needs no
  // enlarging. Zoom 50 gives 220 × 5.5 = 1210; rounding up keeps the source from falling just
  // short.
  return int64_t(std::ceil(double(kPreviewSide) * (1 + 0.09 * double(clampZoom(zoom)))));
}

double VideoExtractFps(int64_t lengthMs, double fps) {
  if (fps <= 0 || lengthMs <= 0) return 0;
  // Both limits become a whole number of source frames per kept frame, and the larger wins. 20 s
  // at 30 fps is 600 frames, 600 / 180 rounds up to 4, and the result is 7.5 fps or 150 frames.
  // The 0.001 forgives slight overshoot: 30.01 fps still gives step 1 where a plain round-up would
  // halve the rate.
  const double a = std::ceil(double(lengthMs) * fps / 1000.0 / 180.0 - 0.001);
  const double b = std::ceil(fps / 30.0 - 0.001);
  const double step = std::max({a, b, 1.0});
  return fps / step;
}

// One frame per 20 ms, the shortest delay FitDelays hands out: 1 s asks for 50 frames, 4 s and
// more for 180, and 0 or less for 2.
int64_t FitFrameCount(int64_t targetSeconds) { return std::clamp<int64_t>(targetSeconds * 1000 / 20, 2, 180); }

std::vector<int64_t> FitDelays(int64_t n, int64_t targetSeconds) {
  std::vector<int64_t> out;
  if (n <= 0) return out;
  const int64_t total = std::max<int64_t>(500, targetSeconds * 1000);
  int64_t previous = 0;
  for (int64_t i = 0; i < n; ++i) {
    // Rounding the running mark and not each delay keeps errors from adding up: 3 frames in 1 s
    // have marks 333, 667 and 1000, so delays 333, 334 and 333.
    const int64_t t = int64_t(std::floor(double(i + 1) * double(total) / double(n) + 0.5));
    // The 20 ms floor can stretch the total: 180 frames in 1 s become 180 × 20 = 3600 ms. Later
    // delays do not make up for it, because previous holds the mark and not the sum handed out.
    out.push_back(std::max<int64_t>(20, t - previous));
    previous = t;
  }
  return out;
}

void RotateFrame(MyPicture& frame, bool clockwise) {
  if (frame.Width < 1 || frame.Height < 1) return;
  frame.Rotate(clockwise);
}

void FlipFrame(MyPicture& frame, bool horizontal) {
  if (frame.Width < 1 || frame.Height < 1) return;
  frame.Flip(horizontal);
}

// Pictures are turned in place, so each slot needs its own object: one shared by two slots would
// be turned twice.
void RotateFrames(const std::vector<std::shared_ptr<MyPicture>>& frames, bool clockwise) {
  for (const auto& f : frames)
    if (f) RotateFrame(*f, clockwise);
}

void FlipFrames(const std::vector<std::shared_ptr<MyPicture>>& frames, bool horizontal) {
  for (const auto& f : frames)
    if (f) FlipFrame(*f, horizontal);
}

// False means there is nothing to cut, and cut is left as it was. For 300 × 201 the side is 201
// and offX is 49, the odd pixel staying on the right.
bool SquareCutFor(int64_t w, int64_t h, SquareCut& cut) {
  if (w < 1 || h < 1 || w == h) return false;
  cut.side = std::min(w, h);
  cut.offX = int64_t(double(w - cut.side) / 2.0);
  cut.offY = int64_t(double(h - cut.side) / 2.0);
  return true;
}

// Slots get new pictures, so anyone else holding an old frame keeps it uncropped. The cut should
// come from a SquareCutFor that returned true, as its default side is 0.
void CropFramesToSquare(std::vector<std::shared_ptr<MyPicture>>& frames, const SquareCut& cut) {
  for (auto& f : frames) {
    if (!f) continue;
    auto square = MyPicture::New(cut.side, cut.side, GdiPlus::Format32bppARGB);
    square->Graphics()->DrawPicture(false, f, 0, 0, cut.side, cut.side, cut.offX, cut.offY, cut.side, cut.side);
    f = square;
  }
}

std::vector<uint8_t> GrayImage(MyPicture& picture) {
  std::vector<uint8_t> out;
  if (!picture.mNativePic) return out;
  fw::Picture& p = *picture.mNativePic;
  // The picture's stated size and its pixel buffer may differ. The output has the stated size,
  // only the overlap is read, and the rest stays 0; hence the separate row steps for source and
  // target below.
  const int64_t w = std::min(picture.Width, p.Width()), h = std::min(picture.Height, p.Height());
  out.assign(size_t(std::max<int64_t>(0, picture.Width) * std::max<int64_t>(0, picture.Height)), 0);
  const uint32_t* px = p.Pixels();
  const int64_t stride = p.Width();
  for (int64_t r = 0; r < h; ++r) {
    const uint32_t* row = px + r * stride;
    uint8_t* dst = out.data() + r * picture.Width;
    for (int64_t c = 0; c < w; ++c) {
      const uint32_t v = row[c];
      // The weights add up to 100, so white gives exactly 255 and pure red 76. Alpha is ignored,
      // so transparent pixels count with their stored colour.
      dst[c] = uint8_t((30 * ((v >> 16) & 255) + 59 * ((v >> 8) & 255) + 11 * (v & 255)) / 100);
    }
  }
  return out;
}

// The anchor must lie in 16 .. width − 16, and likewise for the height, since the block is copied
// without a range check.
std::vector<uint8_t> CutTemplate(const std::vector<uint8_t>& gray, int64_t width, int64_t ax, int64_t ay) {
  std::vector<uint8_t> t(32 * 32);
  for (int64_t r = 0; r < 32; ++r) {
    const uint8_t* src = gray.data() + (ay - 16 + r) * width + (ax - 16);
    std::copy(src, src + 32, t.begin() + r * 32);
  }
  return t;
}

Match BlockMatch(const std::vector<uint8_t>& gray, int64_t width, int64_t height, const std::vector<uint8_t>& templ,
                 int64_t px, int64_t py, int64_t radius) {
  const int64_t x0 = std::max(px - radius, int64_t(16)), x1 = std::min(px + radius, width - 17);
  const int64_t y0 = std::max(py - radius, int64_t(16)), y1 = std::min(py + radius, height - 17);
  // The start value is above the largest possible sum, 1024 × 255 = 261120, so the first candidate
  // is always taken. If the range is empty, as in an image under 33 pixels wide, (px, py) comes
  // back with this sum, which marks that nothing was compared.
  Match best{px, py, 2147483647};
  for (int64_t cy = y0; cy <= y1; ++cy) {
    for (int64_t cx = x0; cx <= x1; ++cx) {
      int64_t sum = 0;
      bool gaveUp = false;
      const uint8_t* base = gray.data() + (cy - 16) * width + (cx - 16);
      for (int64_t r = 0; r < 32; ++r) {
        const uint8_t* row = base + r * width;
        const uint8_t* t = templ.data() + r * 32;
        int32_t rowSum = 0;
        for (int c = 0; c < 32; ++c) rowSum += std::abs(int32_t(row[c]) - int32_t(t[c]));
        sum += rowSum;
        // Most candidates are beaten within a few rows.
        if (sum >= best.sum) {
          gaveUp = true;
          break;
        }
      }
      if (!gaveUp) best = Match{cx, cy, sum};
    }
  }
  return best;
}

std::vector<Point> EraserCentres(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  const int64_t dx = x2 - x1, dy = y2 - y1;
  // At least 1 avoids dividing by 0 when both ends are equal; such a click gives the same centre
  // twice.
  const int64_t n = std::max<int64_t>(1, std::max(std::llabs(dx), std::llabs(dy)));
  std::vector<Point> out;
  out.reserve(size_t(n + 1));
  for (int64_t i = 0; i <= n; ++i) {
    // The longer axis moves one pixel a step, so the walk has no gaps. From (0, 0) to (4, 2) the
    // centres are (0, 0), (1, 0), (2, 1), (3, 1) and (4, 2).
    out.push_back({x1 + int64_t(double(i * dx) / double(n)), y1 + int64_t(double(i * dy) / double(n))});
  }
  return out;
}

int64_t EraseLine(MyPicture& picture, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t radius) {
  if (!picture.mNativePic) return 0;
  const int64_t r = std::max<int64_t>(1, radius);
  fw::Picture& p = *picture.mNativePic;
  const int64_t w = p.Width(), h = p.Height();
  uint32_t* px = p.PixelsForWriting();
  uint32_t* mask = nullptr;
  std::shared_ptr<fw::Picture> maskPic = picture.mNativeMask;
  // Discs use one index range for pixels and mask, so a mask of another size is left out. Only the
  // local pointer is dropped; the picture keeps its mask.
  if (maskPic && (maskPic->Width() != w || maskPic->Height() != h)) maskPic.reset();
  if (maskPic) mask = maskPic->PixelsForWriting();
  int64_t written = 0;
  // A clear mask level is white.
  for (const Point& c : EraserCentres(x1, y1, x2, y2))
    written += PixelBrush::StampDisc(px, mask, w, h, c.x, c.y, r, 0u, 0xFFFFFFFFu);
  return written;
}

}  // namespace AnimFrames
