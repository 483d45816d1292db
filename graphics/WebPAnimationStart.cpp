/*
 * Builds a player from at least one decoded frame and, when the first frame could be decoded
 * alone, leaves a background decoder to append the rest.
 */
#include "graphics/WebPAnimationStart.h"

#include "graphics/MyPicture.h"
#include "graphics/WebPAnimation.h"
#include "graphics/WebPAsyncBgDecoder.h"
#include "graphics/WebPCodec.h"

namespace WebPAnimationStart {

Started FromFile(std::weak_ptr<AnimationRoom> room, const fw::FolderItem& file, std::shared_ptr<MyPicture> target,
                 const std::string& name) {
  Started out;
  auto frames = std::make_shared<std::vector<std::shared_ptr<MyPicture>>>();
  auto delays = std::make_shared<std::vector<int64_t>>();
  int64_t delay = 100, w = 0, h = 0;
  bool feed = false;
  if (auto first = WebPCodec::DecodeAnimatedFirstFrame(file, delay, w, h)) {
    frames->push_back(first);
    delays->push_back(delay);
    feed = true;
  } else {
    int64_t loops = 0;
    *frames = WebPCodec::DecodeAnimatedFile(file, *delays, loops);
    // Each frame needs a delay at its own index: three frames with two delays get a third of 100,
    // and surplus delays are cut off.
    delays->resize(frames->size(), 100);
  }
  if (frames->empty()) return out;
  out.player = name.empty() ? WebPAnimation::New(room, frames, delays, target)
                            : WebPAnimation::New(room, frames, delays, target, name);
  if (feed) {
    // The 1 tells the decoder to skip frame 0, which the player already holds.
    out.decoder = WebPAsyncBgDecoder::New(out.player, file, 1, w, h);
    // A decoder that could not open its file already counts as done; the player then stays with
    // frame 0.
    if (out.decoder->IsDone()) out.decoder.reset();
  }
  return out;
}

}  // namespace WebPAnimationStart
