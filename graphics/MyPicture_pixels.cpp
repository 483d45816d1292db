// MyPicture: single pixels and the locked-data view (which holds no memory on this platform).
#include "graphics/MyPicture.h"

#include <algorithm>
#include "graphics/PictureWords.h"
#include "platform/draw/RGBSurface.h"

using namespace picture_words;

namespace {
// The mask the pixels' opacity is read from: the framework picture's own, else the stored
// one when it matches the picture's size; none when the pixel words carry it.
std::shared_ptr<fw::Picture> opacityMask(MyPicture& p) {
  if (auto own = FrameworkMask(*p.mNativePic)) return own;
  if (p.mNativeMask && p.mNativeMask->Width() == p.mNativePic->Width() &&
      p.mNativeMask->Height() == p.mNativePic->Height())
    return p.mNativeMask;
  return nullptr;
}
}  // namespace

void MyPicture::StartRGBSurface(int32_t lockMode) {
  GdiPlusRect whole(0, 0, Width, Height);
  LockBits(&whole, lockMode, GdiPlus::Format32bppARGB, &bmd);
  PixelData = fw::MemoryBlock();
  pixelViewOpen = true;
}

void MyPicture::EndRGBSurface() {
  UnlockBits(&bmd);
  PixelData = fw::MemoryBlock();
  pixelViewOpen = false;
}

std::shared_ptr<MyColor> MyPicture::Pixel(int64_t x, int64_t y) {
  if (!acolor) acolor = std::make_shared<MyColor>();
  if (mNativePic && x >= 0 && y >= 0 && x < mNativePic->Width() && y < mNativePic->Height()) {
    int64_t w = mNativePic->Width(), i = y * w + x;
    uint32_t word = mNativePic->Pixels()[i];
    auto mask = opacityMask(*this);
    uint32_t alpha = mask ? 255 - MaskLevel(mask->Pixels()[i]) : word >> 24;
    acolor->SetValue(alpha << 24 | (word & 0xFFFFFFu));
  }
  // Outside the native picture the view would answer; it holds nothing here, so the
  // colour keeps the previous read.
  return acolor;
}

std::vector<uint32_t> MyPicture::PixelValues(int64_t width, int64_t height) {
  std::vector<uint32_t> out(size_t(std::max<int64_t>(width, 0) * std::max<int64_t>(height, 0)), 0u);
  if (!mNativePic) return out;
  int64_t nw = mNativePic->Width(), nh = mNativePic->Height();
  const uint32_t* px = mNativePic->Pixels();
  std::shared_ptr<fw::Picture> mask = opacityMask(*this);
  const uint32_t* levels = mask ? mask->Pixels() : nullptr;
  for (int64_t y = 0; y < std::min(height, nh); ++y)
    for (int64_t x = 0; x < std::min(width, nw); ++x) {
      int64_t i = y * nw + x;
      uint32_t alpha = levels ? 255 - MaskLevel(levels[i]) : px[i] >> 24;
      out[size_t(y * width + x)] = alpha << 24 | (px[i] & 0xFFFFFFu);
    }
  return out;
}

void MyPicture::writeNative(int64_t x, int64_t y, fw::Color c) {
  try {
    mNativePic->RGBSurface()->SetPixel(x, y, c);
  } catch (const fw::RuntimeException&) {
    MakeNativeWritableMac();
    mNativePic->RGBSurface()->SetPixel(x, y, c);
  }
}

void MyPicture::SetPixel(int64_t x, int64_t y, const MyColor& c) {
  if (mNativePic && x >= 0 && y >= 0 && x < mNativePic->Width() && y < mNativePic->Height()) {
    writeNative(x, y, fw::Color::RGB(c.Red, c.Green, c.Blue, 255 - c.Alpha));
    // A picture whose opacity is read from a mask takes the new opacity there too, or the
    // pixel would keep reading (and showing) the old one.
    if (auto mask = opacityMask(*this))
      mask->PixelsForWriting(x, y, 1, 1)[y * mNativePic->Width() + x] = MaskWord(255u - c.Alpha);
    return;
  }
  GdiPlusBitmap::SetPixel(x, y, &c);
}

uint32_t MyPicture::Pixel2(int64_t x, int64_t y) {
  // Only the locked view is read; GDI+'s answer stands in for it, none here.
  GdiPlusColor c;
  GetPixel(x, y, &c);
  return c.GetValue();
}

void MyPicture::SetPixel2(int64_t x, int64_t y, uint32_t v) {
  if (mNativePic && x >= 0 && y >= 0 && x < mNativePic->Width() && y < mNativePic->Height()) {
    writeNative(x, y, fw::Color::FromARGB(v));
    return;
  }
  GdiPlusColor c(v);
  GdiPlusBitmap::SetPixel(x, y, &c);
}

std::string MyPicture::GetRawPixels() {
  // The bytes of the locked view, which holds none here.
  GdiPlusRect whole(0, 0, Width, Height);
  GdiPlus::BitmapData data;
  if (LockBits(&whole, GdiPlus::LockRead, GdiPlus::Format32bppARGB, &data) != GdiPlus::Ok) return {};
  UnlockBits(&data);
  return {};
}

bool MyPicture::HasTransparency() {
  if (!mNativePic) return false;
  auto own = FrameworkMask(*mNativePic);
  if (!own) return false;
  const uint32_t* levels = own->Pixels();
  for (int64_t i = 0, n = own->Width() * own->Height(); i < n; ++i) {
    if (MaskLevel(levels[i]) != 0) return true;
  }
  return false;
}

bool MyPicture::hitTest(int64_t, int64_t) { return false; }  // the view holds nothing here

std::shared_ptr<MyColor> MyPicture::GetPaletteIndexColor(int64_t) {
  // The palette is GDI+'s: none here, whatever the index.
  if (GetPaletteSize() <= 0) return nullptr;
  return nullptr;
}
