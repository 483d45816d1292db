/*
 * Turns the leading frames of a GIF file into separate pictures. Decode takes the delays from the
 * file's blocks and the images from a LinuxGifStream, and fills both lists in step, so that entry
 * i of each belongs to frame i.
 */
#include "graphics/GifFrames.h"

#include <algorithm>

#include "graphics/LinuxGifStream.h"
#include "graphics/MyPicture.h"
#include "platform/base/String.h"
#include "platform/draw/Picture.h"
#include "platform/draw/PixbufAnimation.h"

namespace GifFrames {

bool IsGifName(const fw::FolderItem& file) {
  if (file.IsNil()) return false;  // a pasted picture has no file
  const std::string name = file.Name();
  return name.size() >= 4 && fw::String::Lowercase(name.substr(name.size() - 4)) == ".gif";
}

int64_t Count(const fw::FolderItem& file) { return int64_t(MyPicture::ParseGifFrameDelays(file).size()); }

std::vector<std::shared_ptr<MyPicture>> Decode(const fw::FolderItem& file, std::vector<int64_t>& delays,
                                               int64_t budgetBytes) {
  delays.clear();
  std::vector<std::shared_ptr<MyPicture>> frames;
  const auto hundredths = MyPicture::ParseGifFrameDelays(file);
  auto anim = fw::PixbufAnimation::Open(file.NativePath());
  if (!anim || hundredths.empty() || anim->Width() < 1 || anim->Height() < 1) return frames;
  const int64_t frameBytes = anim->Width() * anim->Height() * 4;
  // A 1000 × 500 canvas takes 2,000,000 bytes a frame, so the default budget holds 134 frames. One
  // frame is kept even when it alone exceeds the budget.
  const int64_t keep = std::min<int64_t>(int64_t(hundredths.size()), std::max<int64_t>(1, budgetBytes / frameBytes));
  LinuxGifStream stream(anim);
  for (int64_t i = 0; i < keep; ++i) {
    const auto* at = stream.FramePixbuf(i);
    // The stream stops stepping at a frame shown for ever, so its index then falls short of i.
    if (!at || stream.Index() != i) break;  // the animation ended early
    auto picture = at->FramePicture();
    frames.push_back(picture ? MyPicture::New(picture, GdiPlus::Format32bppARGB) : nullptr);
    delays.push_back(hundredths[size_t(i)] * 10);
  }
  return frames;
}

}  // namespace GifFrames
