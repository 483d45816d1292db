// Single canvases of an animation: its first one, and the most complete one for a preview.
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "graphics/libwebp.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"

namespace WebPCodec {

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
  const int64_t limit = FrameLimit(dec->Width(), dec->Height());
  std::shared_ptr<fw::Picture> best;
  int64_t bestOpaque = -1;
  for (int64_t i = 0; i < limit && dec->HasMoreFrames(); ++i) {
    int64_t end = 0;
    auto frame = dec->Next(end);
    if (!frame) break;
    const uint32_t* px = frame->Pixels();
    const int64_t n = frame->Width() * frame->Height();
    int64_t opaque = 0;
    for (int64_t k = 0; k < n; ++k) opaque += (px[k] >> 24) == 0xFF;
    if (opaque > bestOpaque) {
      bestOpaque = opaque;
      best = frame;
    }
    // A fully opaque canvas cannot be beaten.
    if (opaque == n) break;
  }
  if (!best) return nullptr;
  return MyPicture::New(best, GdiPlus::Format32bppARGB);
}

}  // namespace WebPCodec
