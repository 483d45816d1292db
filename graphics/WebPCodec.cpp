#include "graphics/WebPCodec.h"

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"

namespace WebPCodec {

namespace {
constexpr fw::Color kGreen = fw::Color::RGB(0, 0x88, 0);
constexpr fw::Color kRed = fw::Color::RGB(0xCC, 0, 0);
void log(const std::string& text, fw::Color c) { Globals::DebugLogCat(Globals::WEB, text, c); }
}  // namespace

int64_t FrameLimit(int64_t w, int64_t h) {
  int64_t bytes = w * h * 4, limit = 180;
  if (bytes > 0 && kFrameBudgetBytes / bytes < limit) limit = kFrameBudgetBytes / bytes;
  return limit < 2 ? 2 : limit;
}

bool IsAnimated(std::string_view bytes) {
  fw::WebP::Features f;
  return fw::WebP::Probe(bytes, f) && f.animated;
}

std::shared_ptr<MyPicture> Decode(std::string_view bytes) {
  try {
    return MyPicture::New(fw::WebP::DecodeStill(bytes), GdiPlus::Format32bppARGB);
  } catch (const fw::RuntimeException&) {
    return nullptr;
  }
}

std::vector<std::shared_ptr<MyPicture>> DecodeAnimated(std::string_view bytes, std::vector<int64_t>& delays,
                                                       int64_t& loopCount) {
  std::vector<std::shared_ptr<MyPicture>> frames;
  if (bytes.size() < 12) return frames;
  fw::WebP::Features f;
  if (!fw::WebP::Probe(bytes, f)) {
    log("[webp] DecodeAnimated: GetInfo failed", kRed);
    return frames;
  }
  fw::WebP::Animation a;
  try {
    a = fw::WebP::DecodeAnimated(bytes, FrameLimit(f.width, f.height));
  } catch (const fw::UnsupportedFormatException&) {
    log("[webp] DecodeAnimated: DecoderNew failed", kRed);
    return frames;
  }
  loopCount = a.loopCount;
  log("[webp] DecodeAnimated: " + std::to_string(a.width) + "x" + std::to_string(a.height) +
          " frames=" + std::to_string(a.frameCount) + " loops=" + std::to_string(a.loopCount),
      kGreen);
  delays.clear();
  int64_t previous = 0;
  for (size_t i = 0; i < a.frames.size(); ++i) {
    int64_t delay = a.endTimes[i] - previous;
    delays.push_back(delay < 10 ? 100 : delay);
    previous = a.endTimes[i];
    frames.push_back(MyPicture::New(a.frames[i], GdiPlus::Format32bppARGB));
  }
  if (a.fetchFailed) {
    log("[webp] DecodeAnimated: GetNext failed at frame " + std::to_string(a.failedAt) + " of " +
            std::to_string(a.frameCount),
        kRed);
  }
  log("[webp] DecodeAnimated: extracted " + std::to_string(frames.size()) + " frames", kGreen);
  return frames;
}

}  // namespace WebPCodec
