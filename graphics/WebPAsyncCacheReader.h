#pragma once
// Feeds a WebP player the frame records of a cache file that WebPCache::LoadFrame0Only
// opened, one record per 16 ms step, as compressed bytes the player decodes when it first
// shows them. The pending step owns the reader; only CancelFor stops it.
#include <cstdint>
#include <memory>

class WebPAnimation;
namespace fw {
class BinaryStream;
}

class WebPAsyncCacheReader : public std::enable_shared_from_this<WebPAsyncCacheReader> {
public:
  static std::shared_ptr<WebPAsyncCacheReader> New(std::shared_ptr<WebPAnimation> target,
                                                   std::shared_ptr<fw::BinaryStream> stream, int64_t remaining);
  WebPAsyncCacheReader() = default;
  virtual ~WebPAsyncCacheReader();
  virtual void CancelFor(const WebPAnimation* animation);
  virtual bool IsDone() const { return !mTarget || !mStream; }

private:
  void DecodeNext();
  void Cleanup();
  void stopEarly();
  void schedule();

  std::shared_ptr<WebPAnimation> mTarget;
  std::shared_ptr<fw::BinaryStream> mStream;
  int64_t mRemaining = 0;
  int64_t mStartMs = 0;
};
