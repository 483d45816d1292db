#pragma once
// Decodes the remaining frames of an animated WebP one per 16 ms step and hands each to
// the player that already shows the first. The pending step owns the decoder: it runs on
// after the room lets go of it; only CancelFor stops it.
#include <cstdint>
#include <memory>

#include "graphics/WebPCache.h"
#include "platform/files/FolderItem.h"

class WebPAnimation;
namespace fw::WebP {
class AnimDecoder;
}

class WebPAsyncBgDecoder : public std::enable_shared_from_this<WebPAsyncBgDecoder> {
public:
  // alreadyDecoded leading frames are skipped; canvasW × canvasH must be the animation's
  // own canvas (a mismatch is refused).
  static std::shared_ptr<WebPAsyncBgDecoder> New(std::shared_ptr<WebPAnimation> target, fw::FolderItem source,
                                                 int64_t alreadyDecoded, int64_t canvasW, int64_t canvasH);
  WebPAsyncBgDecoder() = default;
  virtual ~WebPAsyncBgDecoder();
  // Forgets the target when it is this animation; the next step then cleans up.
  virtual void CancelFor(const WebPAnimation* animation);
  virtual bool IsDone() const { return !mTarget || !mDecoder; }
  int64_t NextFrameIndex() const { return mNextFrameIdx; }

private:
  bool OpenDecoder();
  void DecodeNext();
  void Cleanup();
  void schedule();

  std::shared_ptr<WebPAnimation> mTarget;
  fw::FolderItem mSourceFile;
  WebPCache::SourceStamp mRead;  // the file as the decoder read it
  std::unique_ptr<fw::WebP::AnimDecoder> mDecoder;
  int64_t mAlreadyDecodedFrames = 0;
  int64_t mNextFrameIdx = 0;
  int64_t mCanvasW = 0, mCanvasH = 0;
  int64_t mPrevTimestampMs = 0;
  int64_t mStartMs = 0;
  int64_t mFrameLimit = 0;
};
