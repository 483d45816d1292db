/*
 * Guards and times the use of gdk-pixbuf. LoadAnimation applies the size limits before and after
 * the file is opened, and the two picture functions turn an animation's image into a framework
 * picture. Each conversion takes the next number from ConversionCount and adds its time to the
 * shared counters, which this code never resets.
 */
#include "graphics/LinuxGdkPixbuf.h"

#include "platform/base/Exceptions.h"
#include "platform/base/MemoryBlock.h"
#include "platform/draw/Picture.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"
#include "platform/loop/Loop.h"

namespace LinuxGdkPixbuf {

bool StreamGifsOff = false;
bool ForcePNG = false;
double AccEncodeUs = 0, AccCopyUs = 0, AccFromDataUs = 0, AccCairoUs = 0;
int64_t FailConversionAt = -1;
int64_t ConversionCount = 0;

bool SizeAllowed(int64_t width, int64_t height) {
  // The sides are tested first, which keeps the product small. A canvas of 16000 × 5000 passes
  // both side limits but fails on its 80,000,000 pixels.
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

namespace {
// A GIF's logical screen (bytes 6 to 9, little-endian): gdk-pixbuf makes a canvas of it.
bool GifScreenAllowed(const std::string& path) {
  try {
    auto s = fw::BinaryStream::Open(fw::FolderItem(path));
    std::string head = s->Read(10);
    s->Close();
    if (head.size() < 10 || head.compare(0, 3, "GIF") != 0) return true;  // not a GIF: gdk-pixbuf decides
    // Low byte first: bytes 64 and 1 give 64 + 256 = 320.
    auto u16 = [&](size_t at) { return int64_t(uint8_t(head[at])) | int64_t(uint8_t(head[at + 1])) << 8; };
    return SizeAllowed(u16(6), u16(8));
  } catch (const fw::RuntimeException&) {
    return true;  // unreadable: gdk-pixbuf fails the same way
  }
}
}  // namespace

std::shared_ptr<fw::PixbufAnimation> LoadAnimation(const std::string& path) {
  if (!GifScreenAllowed(path)) return nullptr;
  // The header's size first: gdk-pixbuf allocates the whole picture while it opens it.
  int64_t w = 0, h = 0;
  if (fw::PixbufAnimation::ProbeSize(path, w, h) && !SizeAllowed(w, h)) return nullptr;
  auto anim = fw::PixbufAnimation::Open(path);
  if (anim && !SizeAllowed(anim->Width(), anim->Height())) return nullptr;
  return anim;
}

int64_t GetWallClockMicros() { return fw::PixbufAnimation::WallClockMicros(); }

namespace {
template <typename F>
std::shared_ptr<fw::Picture> Convert(F make) {
  // The number is taken before the test, so a conversion that fails on purpose is counted and the
  // next one goes through. The default of -1 matches none.
  int64_t n = ConversionCount++;
  if (n == FailConversionAt) throw fw::UnsupportedFormatException("Frame conversion failed");
  double t0 = fw::Microseconds();
  auto pic = make();
  AccCairoUs += fw::Microseconds() - t0;
  return pic;
}
}  // namespace

namespace {
// The frame through PNG bytes and back, each leg timed into its counter.
std::shared_ptr<fw::Picture> throughPNG(const std::shared_ptr<fw::Picture>& frame) {
  if (!frame) return nullptr;
  double t0 = fw::Microseconds();
  fw::MemoryBlock encoded = frame->ToData(fw::Picture::FormatPNG);
  double t1 = fw::Microseconds();
  AccEncodeUs += t1 - t0;
  std::string bytes = encoded.ToString();
  double t2 = fw::Microseconds();
  AccCopyUs += t2 - t1;
  std::shared_ptr<fw::Picture> pic;
  try {
    pic = fw::Picture::FromData(bytes);
  } catch (const fw::RuntimeException&) {
    pic = nullptr;
  }
  AccFromDataUs += fw::Microseconds() - t2;
  return pic;
}
}  // namespace

std::shared_ptr<fw::Picture> PixbufToPicture(const fw::PixbufAnimation::Iterator& iter) {
  // This path numbers the conversion itself instead of calling Convert, so its time goes to the
  // three PNG counters and not to AccCairoUs.
  if (ForcePNG) {
    int64_t n = ConversionCount++;
    if (n == FailConversionAt) throw fw::UnsupportedFormatException("Frame conversion failed");
    return throughPNG(iter.FramePicture());
  }
  return Convert([&] { return iter.FramePicture(); });
}

std::shared_ptr<fw::Picture> StaticToPicture(const fw::PixbufAnimation& anim) {
  return Convert([&] { return anim.StaticPicture(); });
}

}  // namespace LinuxGdkPixbuf
