// Single canvases of an animation: its first one, and the most complete one for a preview.
#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "graphics/libwebp.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"

namespace WebPCodec {

namespace {
void log(const std::string& text, fw::Color c) { Globals::DebugLogCat(Globals::WEB, text, c); }
}  // namespace

std::shared_ptr<MyPicture> DecodeAnimatedFrame0(std::string_view bytes) {
  if (bytes.size() < 12 || !libwebp::IsAvailable()) return nullptr;
  auto dec = fw::WebP::AnimDecoder::Open(std::string(bytes));
  if (!dec || !dec->HasMoreFrames()) return nullptr;
  int64_t end = 0;
  auto frame = dec->Next(end);
  if (!frame) return nullptr;
  return MyPicture::New(frame, GdiPlus::Format32bppARGB);
}

std::shared_ptr<MyPicture> DecodeAnimatedPreviewFrame(std::string_view bytes) {
  if (bytes.size() < 12 || !libwebp::IsAvailable()) return nullptr;
  auto dec = fw::WebP::AnimDecoder::Open(std::string(bytes));
  if (!dec) return nullptr;
  const int64_t W = dec->Width(), H = dec->Height();
  // 301 canvases are decoded on the caller's loop: a canvas of any shape is taken up to the
  // pixels of 2048 a side, so a preview costs no more than one of that size.
  if (W < 1 || H < 1 || W * H > kPreviewMaxPixels) return nullptr;
  // Only the best frame is held beside the one being decoded, so many frames cost time, not
  // memory; an alpha above 16 on every fourth pixel stands for the whole canvas.
  constexpr int64_t kLastExamined = 300;
  std::shared_ptr<fw::Picture> best;
  int64_t bestOpaque = -1, bestIndex = 0, n = 0;
  while (dec->HasMoreFrames()) {
    int64_t end = 0;
    auto frame = dec->Next(end);
    if (!frame) break;
    const uint32_t* px = frame->Pixels();
    const int64_t pixels = frame->Width() * frame->Height();
    int64_t opaque = 0;
    for (int64_t k = 0; k < pixels; k += 4) opaque += (px[k] >> 24) > 16;
    if (opaque > bestOpaque) {
      bestOpaque = opaque;
      bestIndex = n;
      best = frame;
    }
    if (++n > kLastExamined) break;
  }
  if (!best) return nullptr;
  log("[webp] DecodeAnimatedPreviewFrame: " + std::to_string(W) + "x" + std::to_string(H) + " fullest=frame[" +
          std::to_string(bestIndex) + "]/" + std::to_string(n) + " opaque=" + std::to_string(bestOpaque),
      fw::Color::RGB(0, 0x88, 0));
  return MyPicture::New(best, GdiPlus::Format32bppARGB);
}

}  // namespace WebPCodec
