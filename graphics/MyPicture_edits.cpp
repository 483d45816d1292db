// MyPicture: flood fill, and the edits that only GDI+ could carry out.
#include <algorithm>
#include <vector>

#include "graphics/MyPicture.h"
#include "graphics/PictureWords.h"

using namespace picture_words;

void MyPicture::FloodFill(int64_t x, int64_t y, const MyColor* colour, int64_t tolerance) {
  if (x < 0 || x >= Width || y < 0 || y >= Height) return;
  StartRGBSurface(GdiPlus::LockRead | GdiPlus::LockWrite);
  if (!colour) throw fw::NilObjectException("No colour to fill with");
  const uint32_t fill = colour->GetValue();
  const MyColor seed(Pixel(x, y)->GetValue());
  // Outside the native picture pixels are neither read nor written here.
  if (!mNativePic) {
    EndRGBSurface();
    return;
  }
  const int64_t W = std::min(Width, mNativePic->Width()), H = std::min(Height, mNativePic->Height());
  if (x >= W || y >= H) {
    EndRGBSurface();
    return;
  }
  const int64_t stride = mNativePic->Width();
  const uint32_t stored = mNativePic->Depth() == 24 ? fill | 0xFF000000u : fill;
  // Matching reads alpha as Pixel does: the framework mask, else a stored mask of the
  // picture's size, else the pixel's own.
  std::shared_ptr<fw::Picture> maskPic = FrameworkMask(*mNativePic);
  if (!maskPic && mNativeMask && mNativeMask->Width() == mNativePic->Width() &&
      mNativeMask->Height() == mNativePic->Height()) {
    maskPic = mNativeMask;
  }
  const uint32_t* levels = maskPic ? maskPic->Pixels() : nullptr;
  uint32_t* px = mNativePic->PixelsForWriting();
  std::vector<uint8_t> visited(size_t(W * H), 0);
  MyColor probe;
  auto matches = [&](int64_t cx, int64_t cy) {
    int64_t i = cy * stride + cx;
    uint32_t word = px[i];
    uint32_t alpha = levels ? 255 - MaskLevel(levels[i]) : word >> 24;
    probe.SetValue(alpha << 24 | (word & 0xFFFFFFu));
    return CheckColor(probe, seed, tolerance);
  };
  auto markPaint = [&](int64_t cx, int64_t cy) {
    visited[size_t(cy * W + cx)] = 1;
    px[cy * stride + cx] = stored;
  };
  auto marked = [&](int64_t cx, int64_t cy) { return visited[size_t(cy * W + cx)] != 0; };
  // One span per frame, visited in the order a recursive span filler visits them: for
  // each pixel of a span left to right, the span above with all it reaches, then the
  // span below. A work list instead of recursion keeps the stack flat.
  struct Span {
    int64_t left, right, y, i;
    bool downNext;
  };
  std::vector<Span> work;
  auto span = [&](int64_t sx, int64_t sy) {
    int64_t left = sx;
    for (;;) {
      markPaint(left, sy);
      if (left - 1 < 0 || marked(left - 1, sy) || !matches(left - 1, sy)) break;
      --left;
    }
    int64_t right = sx;
    for (;;) {
      markPaint(right, sy);
      if (right + 1 >= W || marked(right + 1, sy) || !matches(right + 1, sy)) break;
      ++right;
    }
    work.push_back(Span{left, right, sy, left, false});
  };
  span(x, y);
  while (!work.empty()) {
    Span& s = work.back();
    if (s.i > s.right) {
      work.pop_back();
      continue;
    }
    int64_t i = s.i, sy = s.y;
    if (!s.downNext) {
      s.downNext = true;
      if (sy > 0 && !marked(i, sy - 1) && matches(i, sy - 1)) span(i, sy - 1);  // may move s
    } else {
      s.downNext = false;
      ++s.i;
      if (sy < H - 1 && !marked(i, sy + 1) && matches(i, sy + 1)) span(i, sy + 1);
    }
  }
  EndRGBSurface();
}

void MyPicture::DiscardChannel(uint32_t) {
  // The bytes would be written through the locked view, which holds no memory here;
  // a channel above 3 would leave the pixel, and writes nothing either.
  StartRGBSurface(GdiPlus::LockRead);
  EndRGBSurface();
}

void MyPicture::InvertColor() {
  auto m = std::make_shared<GdiPlusColorMatrix>();
  m->m(0, 0) = m->m(1, 1) = m->m(2, 2) = -1;
  m->m(3, 3) = 1;
  m->m(0, 4) = m->m(1, 4) = m->m(2, 4) = 1;
  CreateAttribs();
  colormatrix = std::move(m);
  SetMatrix();
}

void MyPicture::HueSaturationLightness(int64_t hue, int64_t, int64_t) {
  if (!GdiPlus::IsGdiPlus11 || hue == hueValue) return;
  hueValue = hue;
  if (hue == 0) effect.reset();
  // The HSL effect itself needs GDI+ 1.1, which nothing sets on this platform.
}
