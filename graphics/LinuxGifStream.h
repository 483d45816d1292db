#pragma once
// The frames of a gdk-pixbuf GIF animation by index, one at a time: the iterator runs on a
// clock of its own, advanced by exactly each frame's delay, so every step lands on the
// next frame whatever the real time is.
#include <cstdint>
#include <memory>

#include "platform/draw/PixbufAnimation.h"

class LinuxGifStream {
public:
  explicit LinuxGifStream(std::shared_ptr<fw::PixbufAnimation> animation) : mAnim(std::move(animation)) {}
  virtual ~LinuxGifStream() = default;
  // The iterator standing on frame index (nil for no animation, a negative index or no
  // iterator); valid until the next call.
  virtual const fw::PixbufAnimation::Iterator* FramePixbuf(int64_t index);
  int64_t Index() const { return mIndex; }
  int64_t Rewinds() const { return mRewinds; }

private:
  std::shared_ptr<fw::PixbufAnimation> mAnim;
  std::unique_ptr<fw::PixbufAnimation::Iterator> mIter;
  int64_t mIndex = 0;
  int64_t mAtUs = 0;
  int64_t mRewinds = 0;
};
