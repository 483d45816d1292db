#pragma once
// gdk-pixbuf animations as the picture model and the players use them: opened within the
// picture size limits, frames turned into framework pictures, and the shared timings of
// those conversions.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/draw/PixbufAnimation.h"

namespace fw {
class Picture;
}

namespace LinuxGdkPixbuf {

// No picture the codecs make or accept is wider or taller than this, nor larger in all.
inline constexpr int64_t kMaxSide = 16383;
inline constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;
// True when a canvas of that size may be allocated.
bool SizeAllowed(int64_t width, int64_t height);

// Nil when gdk-pixbuf cannot open the file, or when the size it would allocate is past
// the limits: the size in the file's header (a GIF's logical screen too) is checked
// before gdk-pixbuf decodes anything.
std::shared_ptr<fw::PixbufAnimation> LoadAnimation(const std::string& path);
int64_t GetWallClockMicros();
// The iterator's frame as a picture (timed into AccCairoUs); nil when it has none.
std::shared_ptr<fw::Picture> PixbufToPicture(const fw::PixbufAnimation::Iterator& iter);
std::shared_ptr<fw::Picture> StaticToPicture(const fw::PixbufAnimation& anim);

// Set to build every GIF frame in advance, however large.
extern bool StreamGifsOff;
// Set to send GIF frames through a PNG instead of straight into the picture (a session switch).
extern bool ForcePNG;
// Microseconds spent in conversions since the last decode report.
extern double AccEncodeUs, AccCopyUs, AccFromDataUs, AccCairoUs;
// A frame conversion that fails on purpose (tests): the index of the conversion counted
// from the last reset, -1 for none.
extern int64_t FailConversionAt;
extern int64_t ConversionCount;

}  // namespace LinuxGdkPixbuf
