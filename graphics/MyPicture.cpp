// MyPicture: construction, the native picture, the drawing surface, frames, saving and PNG.
#include "graphics/MyPicture.h"

#include <bit>
#include <cstring>

#include "graphics/MyGraphics.h"
#include "graphics/PictureWords.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/BinaryStream.h"
#include "platform/loop/Loop.h"
#include "platform/base/String.h"

namespace MyPictureHooks {
// Builds a framework picture, in some cases with a grey mask, from a file, a pixel buffer, a size
// or an existing picture, then serves it for drawing, frame counting and PNG output. The native
// picture is the state these share, and it may be absent, so the methods here test for it before
// use. Decoding of animation frames is handed to hooks, which may be unset; a file's picture
// remembers the file, and the first frame check starts the decode.
std::function<void(MyPicture&)> StartLinuxFramesAsync;
std::function<void(MyPicture&, const fw::FolderItem&)> LoadLinuxFramesMetadata;
std::function<void(MyPicture&, const fw::FolderItem&, double)> ReportLinuxGifLoad;
}  // namespace MyPictureHooks

using namespace picture_words;

static_assert(std::endian::native == std::endian::little, "pixel buffers are read as little-endian words");

MyPicture::~MyPicture() { ReleaseKeptBudget(); }

MyPicture::MyPicture(const fw::FolderItem& file, bool) {
  if (!file) return;
  OpenNative(file.NativePath());
  double t0 = fw::Microseconds();
  std::string name = file.Name();
  bool gif = name.size() >= 4 && fw::String::Lowercase(name.substr(name.size() - 4)) == ".gif";
  // A framework exception while opening is swallowed: the native picture stays nil and Width and
  // Height keep their values.
  auto open = [&] {
    try {
      mNativePic = fw::Picture::Open(file.NativePath());
    } catch (const fw::RuntimeException&) {
      mNativePic.reset();
    }
    if (mNativePic) Width = mNativePic->Width(), Height = mNativePic->Height();
  };
  // Other files open before the metadata hook runs. A GIF waits, and is opened here only if the
  // hook left no native picture, which saves a second decode.
  if (!gif) open();
  mMacFramesFile = file;
  if (MyPictureHooks::LoadLinuxFramesMetadata) MyPictureHooks::LoadLinuxFramesMetadata(*this, file);
  if (gif && !mNativePic) open();
  if (gif && mMacFrameDelays.size() >= 2 && MyPictureHooks::ReportLinuxGifLoad) {
    MyPictureHooks::ReportLinuxGifLoad(*this, file, fw::Microseconds() - t0);
  }
  // The frame check runs once the caller has finished with the new picture, and only
  // while the picture lives.
  lifeToken = std::make_shared<bool>(true);
  // The callback holds a bare this, so it first locks the token, which expires with the picture.
  // shared_from_this cannot serve, since no shared owner exists yet during construction.
  fw::CallLater(0, [this, alive = std::weak_ptr<bool>(lifeToken)] {
    if (alive.lock()) EnsureMacFramesLoaded();
  });
}

MyPicture::MyPicture(int64_t width, int64_t height, int64_t stride, GdiPlus::PixelFormat format,
                     const fw::MemoryBlock& data, bool)
    : GdiPlusBitmap(width, height, stride, format, data.IsNil() ? nullptr : data.Data()) {
  Width = width, Height = height;
  if (width <= 0 || height <= 0 || data.IsNil()) return;
  // The last row needs only its pixels, not a full stride: 10 × 3 pixels at stride 48 need 48 × 2
  // + 40 = 136 bytes.
  if (stride < 4 * width || data.Size() < stride * (height - 1) + 4 * width) {
    throw fw::InvalidArgumentException("The pixel buffer is shorter than its size says");
  }
  auto p = fw::Picture::New(width, height);
  auto m = fw::Picture::New(width, height);
  uint32_t* pw = p->PixelsForOverwrite();
  uint32_t* mw = m->PixelsForOverwrite();
  const uint8_t* bytes = data.Data();
  // Blue, green, red, alpha bytes are the straight words' own byte order: rows copy whole.
  for (int64_t y = 0; y < height; ++y, pw += width, mw += width) {
    std::memcpy(pw, bytes + stride * y, size_t(width) * 4);
    // The top byte is alpha and the mask stores its inverse: alpha 255 gives level 0, opaque.
    for (int64_t x = 0; x < width; ++x) mw[x] = MaskWord(255 - (pw[x] >> 24));
  }
  mNativeMask = std::move(m);
  mNativePic = std::move(p);
}

MyPicture::MyPicture(int64_t handle) : GdiPlusBitmap(HBitmap{handle, 0}) {
  Width = GetWidth();
  Height = GetHeight();
}

std::shared_ptr<MyPicture> GdiPlusBitmap::FromHICON(int64_t icon) { return MyPicture::New(icon); }

MyPicture::MyPicture(int64_t width, int64_t height, GdiPlus::PixelFormat format)
    : GdiPlusBitmap(width, height, 0, format, nullptr) {
  Width = width, Height = height;
  // A new framework picture is already fully transparent black.
  if (width > 0 && height > 0) mNativePic = fw::Picture::New(width, height);
}

// Checks the pointer inside the base-class initializer, where it is first dereferenced; a check in
// the constructor body would come too late.
static const std::shared_ptr<fw::Picture>& Present(const std::shared_ptr<fw::Picture>& picture) {
  if (!picture) throw fw::NilObjectException("No picture to wrap");
  return picture;
}

MyPicture::MyPicture(std::shared_ptr<fw::Picture> picture, GdiPlus::PixelFormat format)
    : GdiPlusBitmap(Present(picture)->Width(), Present(picture)->Height(), 0, format, nullptr) {
  mNativePic = picture;
  int64_t w = picture->Width(), h = picture->Height();
  if (w > 0 && h > 0) {
    // The framework picture's own mask wins; only without one is a mask derived from the alpha,
    // pixel by pixel.
    if (auto mask = FrameworkMask(*picture)) {
      mNativeMask = std::move(mask);
    } else {
      auto m = fw::Picture::New(w, h);
      const uint32_t* src = picture->Pixels();
      uint32_t* out = m->PixelsForOverwrite();
      for (int64_t i = 0, n = w * h; i < n; ++i) out[i] = MaskWord(Transparency(src[i]));
      mNativeMask = std::move(m);
    }
  }
  Width = w, Height = h;
}

// The size decides as well as the pointer: with Width below 1 the answer is nil even if a native
// picture is held.
std::shared_ptr<fw::Picture> MyPicture::RBPicture(bool) const { return Width >= 1 ? mNativePic : nullptr; }

void MyPicture::ResetTransparentMac() {
  if (!mNativePic) return;
  // Clears the pixels in place, so other holders of this framework picture see the change.
  mNativePic->Graphics()->ClearRectangle(0, 0, double(mNativePic->Width()), double(mNativePic->Height()));
}

// Folds the framework mask into the alpha of a new picture of the same size. Other holders of the
// old picture keep it unchanged, and a surface obtained earlier still draws on the old one until
// Graphics is called again.
void MyPicture::MakeNativeWritableMac() {
  if (!mNativePic) return;
  int64_t w = mNativePic->Width(), h = mNativePic->Height();
  auto d = fw::Picture::New(w, h);
  auto mask = FrameworkMask(*mNativePic);
  const uint32_t* src = mNativePic->Pixels();
  const uint32_t* levels = mask ? mask->Pixels() : nullptr;
  uint32_t* out = d->PixelsForOverwrite();
  for (int64_t i = 0, n = w * h; i < n; ++i) {
    uint32_t t = Transparency(src[i]);
    if (levels) {
      uint32_t m = levels[i];
      uint32_t g = (((m >> 16) & 255) + ((m >> 8) & 255) + (m & 255)) / 3;
      // The more transparent of the two wins: mask channels 90, 120 and 150 average 120, which
      // replaces a transparency of 50 but not one of 200.
      if (t < g) t = g;
    }
    out[i] = WithTransparency(src[i], t);
  }
  mNativePic = std::move(d);
}

std::shared_ptr<MyPicture> MyPicture::Clone(GdiPlus::PixelFormat format) {
  // GDI+ hands back a plain bitmap, never a picture: here it hands back none.
  auto copy = GdiPlusBitmap::Clone(0, 0, Width, Height, format);
  (void)copy;
  return nullptr;
}

void MyPicture::ConvertToPARGB() {
  if (Width == 0) return;
  useCachedBitmap = false;
  Clone(GdiPlus::Format32bppPARGB);
}

// Asking for the count can start the decode. While no frame slots exist, a picture with a nonzero
// Width counts as one frame.
int64_t MyPicture::GetFrameCount() {
  if (Width == 0) return 0;
  EnsureMacFramesLoaded();
  return mMacFrames.empty() ? 1 : int64_t(mMacFrames.size());
}

void MyPicture::EnsureMacFramesLoaded() {
  if (mMacFramesLoaded || !mMacFramesFile) return;
  // Set before the hook runs, so a call back into this method from the hook, or any later call,
  // does not start a second decode. It is set even when no hook is installed.
  mMacFramesLoaded = true;
  if (!mLinuxStreamOn && MyPictureHooks::StartLinuxFramesAsync) MyPictureHooks::StartLinuxFramesAsync(*this);
}

std::shared_ptr<MyGraphics> MyPicture::Graphics() {
  if (!PicGraphics) PicGraphics = std::make_shared<MyGraphics>(MyGraphics::ForPicture{});
  // The surface object is kept between calls, but its context is refreshed each time because the
  // native picture may have been replaced since.
  if (mNativePic) PicGraphics->mNativeG = mNativePic->Graphics();
  return PicGraphics;
}

bool MyPicture::SaveToFile(const fw::FolderItem& file) {
  if (!file) return false;
  // A picture without pixels has nothing to write: the old file stays as it was.
  if (Width <= 0 || Height <= 0) return false;
  auto pic = RBPicture(true);
  if (!pic) return false;
  // The PNG is complete in memory before the file is touched, so an empty encoding returns without
  // changing the old file.
  const std::string bytes = pic->ToData(fw::Picture::FormatPNG, fw::Picture::QualityDefault).ToString();
  if (bytes.empty()) return false;
  try {
    fw::SaveAtomically(file, bytes);
    return true;
  } catch (const fw::IOException&) {
    // A disk that refuses keeps the old file; the caller tells the user.
    return false;
  }
}

// Returns an empty string for every failure, whatever was thrown, so callers need to test only for
// emptiness.
std::string MyPicture::toPngData() {
  if (Width <= 0 || Height <= 0 || !mNativePic) return {};
  try {
    fw::MemoryBlock block = mNativePic->ToData(fw::Picture::FormatPNG, fw::Picture::QualityDefault);
    return block.IsNil() ? std::string() : block.ToString();
  } catch (...) {
    return {};
  }
}
