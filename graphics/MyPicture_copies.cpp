// MyPicture: faded copies, colour keys and masks written into the alpha.
#include <algorithm>

#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "graphics/PictureWords.h"

using namespace picture_words;

// Builds a faded copy whose transparency is stored twice: in the alpha of the colour picture and
// in a separate mask of the same size. Without a native picture the result is just what New gives.
std::shared_ptr<MyPicture> MyPicture::MakeCopy(float opacity, GdiPlus::PixelFormat format) {
  auto result = New(Width, Height, format);
  if (!mNativePic) return result;
  int64_t w = mNativePic->Width(), h = mNativePic->Height();
  auto c = fw::Picture::New(w, h);
  auto m = fw::Picture::New(w, h);
  auto mask = MaskSource(mNativeMask, *mNativePic);
  if (mask && (mask->Width() != w || mask->Height() != h)) mask.reset();  // it would be read outside itself
  float f = float(1.0 - double(opacity));
  f = std::clamp(f, 0.0f, 1.0f);
  // The faded level of every transparency level.
  uint8_t faded[256];
  // Opacity 0.5 moves each level half of the way to 255: t = 55 becomes 55 + 100 = 155. Opacity 1
  // leaves the levels alone, 0 makes all of them 255.
  for (int t = 0; t < 256; ++t) faded[t] = uint8_t(std::min(255, t + int((255 - t) * double(f))));
  const uint32_t* src = mNativePic->Pixels();
  const uint32_t* levels = mask ? mask->Pixels() : nullptr;
  uint32_t* cw = c->PixelsForOverwrite();
  uint32_t* mw = m->PixelsForOverwrite();
  for (int64_t i = 0, n = w * h; i < n; ++i) {
    uint32_t p = src[i];
    uint32_t t = Transparency(p);
    if (levels) t = std::max(t, MaskLevel(levels[i]));
    uint32_t level = faded[t];
    mw[i] = MaskWord(level);
    cw[i] = WithTransparency(p, level);  // the mask applied to the colour copy
  }
  result->mNativePic = std::move(c);
  result->mNativeMask = std::move(m);
  // Dropped together with the swap, so that no graphics object from before it outlives the
  // replaced surface.
  result->PicGraphics.reset();
  return result;
}

static void colourKey(GdiPlusImageAttributes& ima, const MyColor& c, int64_t tolerance) {
  // The bound is held to a byte before the cast: red 250 with tolerance 10 keys 240 to 255 instead
  // of wrapping round.
  auto lo = [&](uint8_t v) { return uint8_t(std::max<int64_t>(0, int64_t(v) - tolerance)); };
  auto hi = [&](uint8_t v) { return uint8_t(std::min<int64_t>(255, int64_t(v) + tolerance)); };
  GdiPlusColor low(c.Alpha, lo(c.Red), lo(c.Green), lo(c.Blue));
  GdiPlusColor high(c.Alpha, hi(c.Red), hi(c.Green), hi(c.Blue));
  ima.SetColorKey(&low, &high);
}

// Without a colour the caller gets this very picture, not a copy. Otherwise the key is put into
// this picture's own ima, while transparencySet is not touched.
std::shared_ptr<MyPicture> MyPicture::maketransparency(const MyColor* colour, int64_t tolerance) {
  if (!colour) return shared_from_this();
  auto result = New(Width, Height, GdiPlus::Format32bppPARGB);
  ima = std::make_shared<GdiPlusImageAttributes>();
  colourKey(*ima, *colour, tolerance);
  result->Graphics()->DrawPicture(true, shared_from_this(), 0, 0, 0, 0, 0, 0, 0, 0);
  return result;
}

void MyPicture::setTransparency(const MyColor* colour, int64_t tolerance) {
  if (!colour) {
    // The flag has to fall first: DeleteMatrix refuses to drop anything while it is set.
    transparencySet = false;
    DeleteMatrix();
    return;
  }
  ima = std::make_shared<GdiPlusImageAttributes>();
  colourKey(*ima, *colour, tolerance);
  transparencySet = true;
}

void MyPicture::DrawMaskInto(const std::shared_ptr<MyPicture>& mask) {
  StartRGBSurface(GdiPlus::LockRead);
  if (!mask) throw fw::NilObjectException("No mask to draw in");
  mask->StartRGBSurface(GdiPlus::LockRead);
  // The buffers would come from the GDI+ bit lock, which gives none here: nothing is
  // read or written.
  EndRGBSurface();
  mask->EndRGBSurface();
}

// Tells whether the stored mask would add nothing, which holds when no pixel's mask level exceeds
// its own transparency; level 100 over transparency 99 is enough for a no.
bool MyPicture::AlphaCarriesTheMask() {
  if (!mNativePic || FrameworkMask(*mNativePic)) return false;
  if (!mNativeMask) return true;
  MaskCheck& c = maskCheck;
  // The last answer is reused while both pictures and both change counts match; the pointers alone
  // would miss pixels edited in place.
  if (c.pic == mNativePic.get() && c.mask == mNativeMask.get() && c.picCount == mNativePic->ChangeCount() &&
      c.maskCount == mNativeMask->ChangeCount()) {
    return c.result;
  }
  bool carries = false;
  int64_t w = mNativePic->Width(), h = mNativePic->Height();
  if (mNativeMask->Width() == w && mNativeMask->Height() == h) {
    const uint32_t* px = mNativePic->Pixels();
    const uint32_t* levels = mNativeMask->Pixels();
    carries = true;
    for (int64_t i = 0, n = w * h; i < n && carries; ++i) carries = MaskLevel(levels[i]) <= Transparency(px[i]);
  } else {
    carries = true;  // a mask of another size is not used by the copy either
  }
  c = MaskCheck{mNativePic.get(), mNativeMask.get(), mNativePic->ChangeCount(), mNativeMask->ChangeCount(), carries};
  return carries;
}
