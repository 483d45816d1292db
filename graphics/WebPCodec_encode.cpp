// Encoding MyPictures as still and animated WebP.
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"

namespace WebPCodec {

std::string Encode(MyPicture& picture, float quality, bool lossless) {
  auto native = picture.RBPicture(true);
  if (!native) return {};
  try {
    return fw::WebP::Encode(*native, quality, lossless);
  } catch (const fw::RuntimeException&) {
    return {};
  }
}

std::string EncodeAnimated(const std::vector<std::shared_ptr<MyPicture>>& frames, const std::vector<int64_t>& delays,
                           float quality, int64_t loopCount) {
  std::vector<std::shared_ptr<fw::Picture>> natives;
  for (const auto& f : frames) {
    if (!f) return {};
    natives.push_back(f->RBPicture(true));
  }
  try {
    return fw::WebP::EncodeAnimated(natives, delays, quality, loopCount);
  } catch (const fw::RuntimeException&) {
    return {};
  }
}

}  // namespace WebPCodec
