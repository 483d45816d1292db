// MyPicture: resizing, rotating, flipping, cropping, fitting into squares and icons.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "graphics/PictureWords.h"
#include "platform/draw/Graphics.h"

using namespace picture_words;

namespace {
// For each of n destination cells over a source of m cells: the source cells it covers
// and how much of each, summing to 1.
struct Spans {
  std::vector<int64_t> first, count;
  std::vector<float> weight;  // count[i] entries from offset[i]
  std::vector<int64_t> offset;
};
// Works by overlap: with m = 5 and n = 2 the step is 2.5, so cell 0 takes source cells 0 to 2 with
// weights 0.4, 0.4 and 0.2, and cell 1 takes cells 2 to 4 with 0.2, 0.4 and 0.4. Source cell 2 is
// shared by both.
Spans spans(int64_t m, int64_t n) {
  Spans s;
  double step = double(m) / double(n);
  for (int64_t i = 0; i < n; ++i) {
    double a = double(i) * step, b = a + step;
    // The cap at m matters for the last cell, where rounding can put b slightly above m and ceil
    // would then name a source cell past the end.
    int64_t lo = int64_t(a), hi = std::min<int64_t>(int64_t(std::ceil(b)), m);
    s.first.push_back(lo);
    s.count.push_back(hi - lo);
    s.offset.push_back(int64_t(s.weight.size()));
    for (int64_t k = lo; k < hi; ++k) {
      double cover = std::min(b, double(k + 1)) - std::max(a, double(k));
      s.weight.push_back(float(cover / step));
    }
  }
  return s;
}

// The whole source shrunk to w × h by averaging the area each pixel covers, colours
// weighted by their opacity (as a scaled draw over clear blends them).
void shrinkInto(fw::Picture& src, fw::Picture& dst) {
  // Two passes: the rows are narrowed to w first, still H of them, then the vertical pass blends
  // those rows into h. Splitting them works because a pixel's area weight is its horizontal share
  // times its vertical one.
  const int64_t W = src.Width(), H = src.Height(), w = dst.Width(), h = dst.Height();
  const Spans xs = spans(W, w), ys = spans(H, h);
  const uint32_t* in = src.Pixels();
  std::vector<float> rows(size_t(H * w * 4));  // premultiplied, after the horizontal pass
  for (int64_t y = 0; y < H; ++y) {
    const uint32_t* row = in + y * W;
    float* out = rows.data() + y * w * 4;
    for (int64_t x = 0; x < w; ++x, out += 4) {
      float a = 0, r = 0, g = 0, b = 0;
      const float* wt = xs.weight.data() + xs.offset[size_t(x)];
      for (int64_t k = 0; k < xs.count[size_t(x)]; ++k) {
        uint32_t p = row[xs.first[size_t(x)] + k];
        // Alpha stays in 0 to 255 while the colour sums are colour times alpha, so a transparent
        // pixel adds nothing to the colour whatever its colour bits hold.
        float pa = float(p >> 24) * wt[k];
        a += pa, r += pa * float(p >> 16 & 255), g += pa * float(p >> 8 & 255), b += pa * float(p & 255);
      }
      out[0] = a, out[1] = r, out[2] = g, out[3] = b;
    }
  }
  uint32_t* dw = dst.PixelsForOverwrite();
  std::vector<float> acc(size_t(w * 4));
  for (int64_t y = 0; y < h; ++y) {
    std::fill(acc.begin(), acc.end(), 0.0f);
    const float* wt = ys.weight.data() + ys.offset[size_t(y)];
    for (int64_t k = 0; k < ys.count[size_t(y)]; ++k) {
      const float* row = rows.data() + (ys.first[size_t(y)] + k) * w * 4;
      for (int64_t i = 0; i < w * 4; ++i) acc[size_t(i)] += row[i] * wt[k];
    }
    for (int64_t x = 0; x < w; ++x) {
      const float* c = acc.data() + x * 4;
      uint32_t a = uint32_t(std::clamp(int(c[0] + 0.5f), 0, 255));
      uint32_t word = 0;
      // Dividing by the summed alpha undoes the weighting, and the test keeps a fully transparent
      // cell from dividing by zero. Half opaque red and half clear gives alpha 127.5 and red 127.5
      // * 255, so the word becomes 0x80FF0000: still pure red, at half opacity.
      if (c[0] > 0) {
        auto ch = [&](float v) { return uint32_t(std::clamp(int(v / c[0] + 0.5f), 0, 255)); };
        word = a << 24 | ch(c[1]) << 16 | ch(c[2]) << 8 | ch(c[3]);
      }
      dw[y * w + x] = word;
    }
  }
}
}  // namespace

std::shared_ptr<MyPicture> MyPicture::Resize(int64_t width, int64_t height, int32_t, bool edge) {
  auto result = New(width, height, GdiPlus::Format32bppARGB);
  // Remembers whether ima existed, so that one created here only for the wrap mode is dropped
  // again at the end; one that was already there stays, with the wrap mode set on it.
  bool hadIma = ima != nullptr;
  if (edge) {
    if (!ima) ima = std::make_shared<GdiPlusImageAttributes>();
    ima->SetWrapMode(3, nullptr, false);
  }
  // The drawing through the surface would be covered whole by the native pass below,
  // which draws the native pixels without the picture's opacity or brightness.
  bool wholeSource = mNativePic && mNativePic->Width() == Width && mNativePic->Height() == Height;
  // The averaging reads only the pixel words, so a picture with a framework mask has to take the
  // drawing branch or that opacity would be missed. Enlarging in either direction, or a native
  // picture whose size differs from Width and Height, goes there too.
  if (mNativePic && result->mNativePic && wholeSource && width <= Width && height <= Height &&
      !FrameworkMask(*mNativePic)) {
    shrinkInto(*mNativePic, *result->mNativePic);
  } else if (mNativePic && result->mNativePic) {
    auto g = result->mNativePic->Graphics();
    g->ClearRect(0, 0, double(width), double(height));
    g->DrawPicture(*mNativePic, 0, 0, double(width), double(height), 0, 0, double(Width), double(Height));
  }
  if (mNativeMask) {
    auto m = fw::Picture::New(width, height);
    auto g = m->Graphics();
    // A mask level counts transparency, so white (255) means clear: whatever the scaled mask does
    // not cover reads as transparent.
    g->SetForeColor(fw::Color::RGB(255, 255, 255, 0));
    g->FillRect(0, 0, double(width), double(height));
    g->DrawPicture(*mNativeMask, 0, 0, double(width), double(height), 0, 0, double(mNativeMask->Width()),
                   double(mNativeMask->Height()));
    result->mNativeMask = std::move(m);
  }
  if (!hadIma) ima.reset();
  return result;
}

// Every word of src moved to where place(x, y) says, in a new picture of w × h.
template <typename Place>
static std::shared_ptr<fw::Picture> remap(fw::Picture& src, int64_t w, int64_t h, Place place) {
  // place must give a different index within w * h for each source pixel and reach them all,
  // because the buffer is taken for overwriting and nothing else fills it.
  int64_t sw = src.Width(), sh = src.Height();
  auto out = fw::Picture::New(w, h);
  const uint32_t* in = src.Pixels();
  uint32_t* dst = out->PixelsForOverwrite();
  for (int64_t y = 0; y < sh; ++y)
    for (int64_t x = 0; x < sw; ++x) dst[place(x, y)] = in[y * sw + x];
  return out;
}

template <typename Place>
void transform(MyPicture& p, int64_t w, int64_t h, Place place) {
  int64_t sw = p.mNativePic->Width(), sh = p.mNativePic->Height();
  auto pic = remap(*p.mNativePic, w, h, place);
  // place is built from the picture's dimensions, so a mask of another size can't go through it;
  // indexes would fall outside the new buffer or land on the wrong pixels.
  if (p.mNativeMask && p.mNativeMask->Width() == sw && p.mNativeMask->Height() == sh) {
    auto mask = remap(*p.mNativeMask, w, h, place);
    // A failed ApplyMask is tolerated: the moved mask is still stored beside the picture below.
    try {
      pic->ApplyMask(*mask);
    } catch (const fw::RuntimeException&) {
    }
    p.mNativeMask = std::move(mask);
  }
  // The members are replaced only once the new pictures exist, so an exception out of remap leaves
  // p as it was.
  p.mNativePic = std::move(pic);
}

void MyPicture::Rotate(bool clockwise) {
  if (!mNativePic) return;
  int64_t w = mNativePic->Width(), h = mNativePic->Height();
  // The new picture is h wide and w high.
  if (clockwise) {
    // Source column x becomes row x, read from the bottom up. In a picture 3 wide and 2 high, (0,
    // 1) goes to index 0 and (0, 0) to index 1, so the bottom left corner ends at the top left.
    transform(*this, h, w, [h](int64_t x, int64_t y) { return x * h + (h - 1 - y); });
  } else {
    // Here the last column becomes the first row: with the same 3 by 2 picture, (2, 0) goes to
    // index 0.
    transform(*this, h, w, [h, w](int64_t x, int64_t y) { return (w - 1 - x) * h + y; });
  }
  Width = h, Height = w;
  // PicGraphics goes because mNativePic is now a different picture from the one it could have been
  // made for.
  PicGraphics.reset();
}

void MyPicture::Flip(bool horizontal) {
  if (!mNativePic) return;
  int64_t w = mNativePic->Width(), h = mNativePic->Height();
  if (horizontal) {
    // Only the column is mirrored within its row: at w = 3, x = 0 goes to 2 and x = 1 stays.
    transform(*this, w, h, [w](int64_t x, int64_t y) { return y * w + (w - 1 - x); });
  } else {
    transform(*this, w, h, [w, h](int64_t x, int64_t y) { return (h - 1 - y) * w + x; });
  }
  PicGraphics.reset();
}

namespace {
// Opacity of each pixel as Pixel reads it: from the framework mask, else a stored mask
// of the picture's size, else the pixel's own alpha; nothing outside the native picture.
struct OpacityReader {
  explicit OpacityReader(MyPicture& p) {
    if (!p.mNativePic) return;
    w = p.mNativePic->Width(), h = p.mNativePic->Height();
    px = p.mNativePic->Pixels();
    if ((own = FrameworkMask(*p.mNativePic))) {
      levels = own->Pixels();
    } else if (p.mNativeMask && p.mNativeMask->Width() == w && p.mNativeMask->Height() == h) {
      levels = p.mNativeMask->Pixels();
    }
  }
  uint32_t at(int64_t x, int64_t y) const {
    if (!px || x < 0 || y < 0 || x >= w || y >= h) return 0;
    int64_t i = y * w + x;
    return levels ? 255 - MaskLevel(levels[i]) : px[i] >> 24;
  }
  // Keeps the framework mask alive while levels points into it. The stored mask and px belong to
  // the picture, so the reader must not outlive it or be used after its native pictures are
  // replaced.
  std::shared_ptr<fw::Picture> own;
  const uint32_t* px = nullptr;
  const uint32_t* levels = nullptr;
  int64_t w = 0, h = 0;
};
}  // namespace

std::shared_ptr<MyPicture> MyPicture::CropDeadPixels() {
  int64_t W = Width, H = Height;
  if (W < 1 || H < 1) return shared_from_this();
  StartRGBSurface(GdiPlus::LockRead);
  // The bounds start inverted, so in a picture of more than one pixel a scan that finds nothing
  // leaves a maximum below its minimum, and the picture itself is returned.
  int64_t minX = W - 1, maxX = 0, minY = H - 1, maxY = 0;
  OpacityReader op(*this);
  for (int64_t y = 0; y < H; ++y)
    for (int64_t x = 0; x < W; ++x)
      if (op.at(x, y) > 0) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  EndRGBSurface();
  if (maxX < minX || maxY < minY) return shared_from_this();
  int64_t w = maxX - minX + 1, h = maxY - minY + 1;
  auto result = New(w, h, GdiPlus::Format32bppPARGB);
  result->Graphics()->DrawPicture(true, shared_from_this(), 0, 0, w, h, minX, minY, w, h);
  return result;
}

// Blends along x on both rows, then between the rows. Corners 0, 100, 100, 200 with fx = 0.5 and
// fy = 0.25 give 50 and 150, then 75.
int64_t MyPicture::bilerpCh(int64_t c00, int64_t c10, int64_t c01, int64_t c11, double fx, double fy) {
  double top = double(c00) + double(c10 - c00) * fx;
  double bottom = double(c01) + double(c11 - c01) * fx;
  double v = top + (bottom - top) * fy;
  return std::clamp<int64_t>(int64_t(v + 0.5), 0, 255);
}

// Finds the box of pixels that are not fully transparent, scales its longer side to S and centres
// it in a new S × S picture. Colour and opacity are sampled into two separate pictures and joined
// at the end. The picture itself comes back when there is nothing to fit.
std::shared_ptr<MyPicture> MyPicture::ContentFitSquare(int64_t S) {
  if (S < 1 || Width < 1 || Height < 1 || !mNativePic) return shared_from_this();
  auto mask = MaskSource(mNativeMask, *mNativePic);
  if (mask && (mask->Width() != Width || mask->Height() != Height)) mask.reset();
  int64_t nw = mNativePic->Width(), nh = mNativePic->Height();
  if (nw < Width || nh < Height) return shared_from_this();  // the scan would leave the picture
  const uint32_t* px = mNativePic->Pixels();
  const uint32_t* levels = mask ? mask->Pixels() : nullptr;
  int64_t maxX = 0, maxY = 0, minX = Width - 1, minY = Height - 1;
  bool any = false;
  for (int64_t y = 0; y < Height; ++y)
    for (int64_t x = 0; x < Width; ++x) {
      bool content = levels ? MaskLevel(levels[y * Width + x]) < 255 : Transparency(px[y * nw + x]) < 255;
      if (!content) continue;
      any = true;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  if (!any) return shared_from_this();
  int64_t cw = maxX - minX + 1, ch = maxY - minY + 1;
  if (cw < 1 || ch < 1) return shared_from_this();
  // A picture that already fits is kept if its content spans nine tenths of both sides or touches
  // an edge. At Width 32, a content width of 29 passes (290 against 288) and 28 does not.
  if (Width <= S && Height <= S &&
      ((cw * 10 >= Width * 9 && ch * 10 >= Height * 9) || minX == 0 || minY == 0 || maxX == Width - 1 ||
       maxY == Height - 1)) {
    return shared_from_this();
  }
  // Content of 40 × 20 with S = 16 gives k = 0.4, so 16 × 8 placed at offset (0, 4). The clamp
  // keeps very thin content at least one pixel thick: 100 × 1 would otherwise truncate to height
  // 0.
  double k = cw < ch ? double(S) / double(ch) : double(S) / double(cw);
  int64_t dw = std::clamp<int64_t>(int64_t(double(cw) * k), 1, S);
  int64_t dh = std::clamp<int64_t>(int64_t(double(ch) * k), 1, S);
  int64_t offX = (S - dw) / 2, offY = (S - dh) / 2;
  auto colour = fw::Picture::New(S, S);
  auto m = fw::Picture::New(S, S);
  uint32_t* cwords = colour->PixelsForOverwrite();
  uint32_t* mwords = m->PixelsForOverwrite();
  std::fill(cwords, cwords + S * S, 0xFF000000u);  // opaque black, cleared by the mask
  std::fill(mwords, mwords + S * S, MaskWord(255));
  auto ch8 = [](uint32_t v, int shift) { return int64_t((v >> shift) & 255); };
  for (int64_t i = 0; i < dh; ++i) {
    // Maps pixel centres to pixel centres: for ch = 4 and dh = 2, rows 0 and 1 sample at 0.5 and
    // 2.5. The clamp holds samples inside the content box when enlarging, and r1 is capped
    // likewise on its last row.
    double sy = std::clamp((double(i) + 0.5) * double(ch) / double(dh) - 0.5, 0.0, double(ch - 1));
    int64_t y0 = int64_t(sy);
    double fy = sy - double(y0);
    int64_t r0 = minY + y0, r1 = minY + std::min(ch - 1, y0 + 1);
    for (int64_t j = 0; j < dw; ++j) {
      double sx = std::clamp((double(j) + 0.5) * double(cw) / double(dw) - 0.5, 0.0, double(cw - 1));
      int64_t x0 = int64_t(sx);
      double fx = sx - double(x0);
      int64_t c0 = minX + x0, c1 = minX + std::min(cw - 1, x0 + 1);
      // Pixel words are indexed by the native width nw, mask levels by Width; the two can differ,
      // as the native picture may be larger.
      uint32_t p00 = px[r0 * nw + c0], p10 = px[r0 * nw + c1], p01 = px[r1 * nw + c0], p11 = px[r1 * nw + c1];
      uint32_t rgb = 0;
      for (int shift : {16, 8, 0}) {
        rgb |= uint32_t(bilerpCh(ch8(p00, shift), ch8(p10, shift), ch8(p01, shift), ch8(p11, shift), fx, fy))
               << shift;
      }
      int64_t at = (offY + i) * S + offX + j;
      cwords[at] = 0xFF000000u | rgb;
      uint32_t level = 0;
      if (levels) {
        level = uint32_t(bilerpCh(MaskLevel(levels[r0 * Width + c0]), MaskLevel(levels[r0 * Width + c1]),
                                  MaskLevel(levels[r1 * Width + c0]), MaskLevel(levels[r1 * Width + c1]), fx, fy));
      }
      mwords[at] = MaskWord(level);
    }
  }
  try {
    colour->ApplyMask(*m);
  } catch (const fw::RuntimeException&) {
  }
  auto result = New(colour, GdiPlus::Format32bppARGB);
  result->mNativeMask = std::move(m);
  return result;
}

// Crops to the visible part, scales it to fit S and centres it on a clear square, unless the
// picture already serves as an icon and is returned itself.
std::shared_ptr<MyPicture> MyPicture::MakeIcon(int64_t S) {
  auto self = shared_from_this();
  auto b = self;
  // If cropping fails, b stays the whole picture and the icon is made from that.
  try {
    auto cropped = CropDeadPixels();
    if (cropped && cropped->Width >= 1 && cropped->Height >= 1 && cropped->Width <= Width && cropped->Height <= Height)
      b = cropped;
  } catch (const fw::RuntimeException&) {
  }
  if (Width <= S && Height <= S) {
    bool filled = b->Width * 10 >= Width * 9 && b->Height * 10 >= Height * 9;
    bool border = false;
    if (!filled) {
      StartRGBSurface(GdiPlus::LockRead);
      // Pixel returns the same shared colour object on successive calls, so Alpha has to be read
      // before the next call overwrites it.
      for (int64_t x = 0; x < Width && !border; ++x) border = Pixel(x, 0)->Alpha > 0 || Pixel(x, Height - 1)->Alpha > 0;
      for (int64_t y = 0; y < Height && !border; ++y) border = Pixel(0, y)->Alpha > 0 || Pixel(Width - 1, y)->Alpha > 0;
      EndRGBSurface();
    }
    if (filled || border) return self;
  }
  int64_t w = b->Width, h = b->Height;
  if (w >= 1 && h >= 1) {
    // A 100 × 50 crop with S = 32 gives k = 0.32, so 32 × 16, drawn 8 rows down.
    double k = w < h ? double(S) / double(h) : double(S) / double(w);
    w = std::clamp<int64_t>(int64_t(double(w) * k), 1, S);
    h = std::clamp<int64_t>(int64_t(double(h) * k), 1, S);
  }
  auto icon = New(S, S, GdiPlus::Format32bppARGB);
  auto resized = b->Resize(w, h, 7, false);
  icon->Graphics()->DrawPicture(true, resized, (S - w) / 2, (S - h) / 2, 0, 0, 0, 0, 0, 0);
  return icon;
}
