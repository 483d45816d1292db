// Encoding MyPictures as still and animated WebP.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <vector>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"

namespace WebPCodec {

// A picture without a native Picture and an encoder that throws both give an empty string, so
// callers have one failure to test for.
std::string Encode(MyPicture& picture, float quality, bool lossless) {
  auto native = picture.RBPicture(true);
  if (!native) return {};
  try {
    return fw::WebP::Encode(*native, quality, lossless);
  } catch (const fw::RuntimeException&) {
    return {};
  }
}

namespace {
constexpr fw::Color kGreen = fw::Color::RGB(0, 0x88, 0);
constexpr fw::Color kRed = fw::Color::RGB(0xCC, 0, 0);
void log(const std::string& text, fw::Color c) { Globals::DebugLogCat(Globals::WEB, text, c); }

// to_chars gives the shortest text that reads back as the same float, whatever the locale: 75
// becomes "75" and 82.5 becomes "82.5". The buffer has ample room for that, and the text has no
// terminating zero, hence the end pointer.
std::string qualityText(float quality) {
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, quality).ptr;
  return std::string(buf, end);
}

// The frame's top-left W x H pixels into the canvas; what lies outside a smaller frame
// stays transparent.
void fillCanvas(std::vector<uint32_t>& canvas, fw::Picture& native, int64_t W, int64_t H) {
  const int64_t cw = std::min<int64_t>(native.Width(), W), ch = std::min<int64_t>(native.Height(), H);
  const uint32_t* src = native.Pixels();
  const int64_t srcStride = native.Width();
  // The canvas is reused from frame to frame, so a smaller frame must first clear what the last
  // one left. A frame that covers the canvas overwrites every pixel and skips this.
  if (cw < W || ch < H) std::fill(canvas.begin(), canvas.end(), 0u);
  // Rows are copied singly because the two widths may differ. For a frame 100 wide on a canvas 80
  // wide, row 2 goes from source pixel 200 to canvas pixel 160, 80 pixels long.
  for (int64_t y = 0; y < ch; ++y) std::copy_n(src + y * srcStride, cw, canvas.data() + y * W);
}
}  // namespace

std::string EncodeAnimated(const std::vector<std::shared_ptr<MyPicture>>& frames, const std::vector<int64_t>& delays,
                           float quality, int64_t loopCount) {
  if (frames.empty() || !fw::WebP::Available()) return {};
  // A nil first frame throws, whereas a nil later one is logged and gives an empty result; callers
  // must be ready for both.
  if (!frames[0]) throw fw::NilObjectException("The first frame is nil");
  // Frame 0 sets the canvas for the whole animation: later frames that are larger are cropped at
  // the right and bottom.
  const int64_t W = frames[0]->Width, H = frames[0]->Height;
  if (W <= 0 || H <= 0) return {};
  const std::string count = std::to_string(frames.size());
  log("[webp] EncodeAnimated: starting w=" + std::to_string(W) + " h=" + std::to_string(H) + " frames=" + count +
          " quality=" + qualityText(quality),
      kGreen);
  auto enc = fw::WebP::AnimEncoder::Open(int32_t(W), int32_t(H), int32_t(loopCount), quality);
  if (!enc) {
    log("[webp] EncodeAnimated: AnimEncNew failed " + std::to_string(W) + "x" + std::to_string(H), kRed);
    return {};
  }
  std::vector<uint32_t> canvas(size_t(W * H));
  for (size_t j = 0; j < frames.size(); ++j) {
    const std::string at = std::to_string(j);
    if (!frames[j]) {
      log("[webp] EncodeAnimated: frame " + at + " is nil", kRed);
      // One unusable frame abandons the whole encode; no shortened animation is returned.
      return {};
    }
    auto native = frames[j]->RBPicture(true);
    if (!native) {
      log("[webp] EncodeAnimated: frame " + at + " has no native Picture", kRed);
      return {};
    }
    fillCanvas(canvas, *native, W, H);
    // A delay below 10 ms would be shown as fast as the viewer can: the floor keeps every
    // frame visible.
    const int64_t duration = std::max<int64_t>(j < delays.size() ? delays[j] : 100, 10);
    if (j == 0)
      log("[webp] EncodeAnimated: frame 0 pic=" + std::to_string(frames[0]->Width) + "x" +
              std::to_string(frames[0]->Height) + " stride=" + std::to_string(W * 4),
          kGreen);
    // The stride is in bytes, four to a pixel. Durations are cut to INT32_MAX before the cast,
    // which could otherwise turn a huge delay negative; 3000000000 becomes 2147483647, a delay of
    // 5 has become 10, and a missing one is 100.
    if (!enc->Add(canvas.data(), int32_t(W * 4), int32_t(std::min<int64_t>(duration, INT32_MAX)))) {
      log("[webp] EncodeAnimated: AddFrame failed at " + at, kRed);
      return {};
    }
  }
  // The output is asked for only after Finish has succeeded, since that call completes the
  // animation from the added frames.
  if (!enc->Finish()) {
    log("[webp] EncodeAnimated: Finish failed", kRed);
    return {};
  }
  std::string out = enc->Output();
  if (out.empty()) return {};
  log("[webp] EncodeAnimated: OK " + std::to_string(W) + "x" + std::to_string(H) + " frames=" + count +
          " size=" + std::to_string(out.size()),
      kGreen);
  return out;
}

}  // namespace WebPCodec
