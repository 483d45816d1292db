/*
 * Walks an animation's iterator forward to the frame asked for, and starts again from frame 0 when
 * an earlier one is wanted.
 */
#include "graphics/LinuxGifStream.h"

#include "graphics/LinuxGdkPixbuf.h"

const fw::PixbufAnimation::Iterator* LinuxGifStream::FramePixbuf(int64_t index) {
  if (!mAnim || index < 0) return nullptr;
  if (!mIter || index < mIndex) {
    mIter.reset();
    int64_t t = LinuxGdkPixbuf::GetWallClockMicros();
    mAtUs = t;
    mIter = mAnim->IterAt(t);
    mIndex = 0;
    ++mRewinds;
    if (!mIter) return nullptr;
  }
  while (mIndex < index) {
    int64_t d = mIter->DelayMs();
    if (d < 0) break;  // shown for ever: the loops are used up
    // A delay of 0 would leave the clock, and so the iterator, where it was.
    if (d < 1) d = 1;
    mAtUs += d * 1000;
    mIter->Advance(mAtUs);
    ++mIndex;
  }
  return mIter.get();
}
