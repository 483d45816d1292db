#pragma once
// Writes the frames a background decoder left with a WebP player into the source's cache
// file, one lossless frame per 50 ms step, under the cache file's name plus ".tmp"; only
// the whole file, synced, is renamed over the old cache. One writer per cache file: a
// second start for the same file does nothing. The pending step owns the writer. Frames
// read from a file that has changed since (a reload, a new download under its name) are
// not the file's: nothing is written for them.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/WebPCache.h"
#include "platform/files/FolderItem.h"

class MyPicture;
namespace fw {
class BinaryStream;
}

class WebPAsyncCacheWriter : public std::enable_shared_from_this<WebPAsyncCacheWriter> {
public:
  using Frames = std::shared_ptr<std::vector<std::shared_ptr<MyPicture>>>;
  using Delays = std::shared_ptr<std::vector<int64_t>>;
  // Nil when nothing is written (no frames, no cache place, another writer on that file,
  // the source no longer as read, or the header could not be written). read: the source's
  // stamp when its frames were read from it.
  static std::shared_ptr<WebPAsyncCacheWriter> Start(fw::FolderItem source, Frames frames, Delays delays,
                                                     int64_t canvasW, int64_t canvasH, int64_t loopCount,
                                                     WebPCache::SourceStamp read);
  WebPAsyncCacheWriter() = default;
  virtual ~WebPAsyncCacheWriter();

private:
  void EncodeNext();
  void Finish();
  void Cleanup();
  // Closes the stream and deletes the temporary file.
  void dropTemporary();
  void schedule();
  // The source file still has the length and time its frames were read at.
  bool sourceAsRead() const;

  fw::FolderItem mSourceFile, mFinalFile, mTmpFile;
  WebPCache::SourceStamp mRead;
  std::shared_ptr<fw::BinaryStream> mStream;
  Frames mFrames;
  Delays mDelays;
  int64_t mCanvasW = 0, mCanvasH = 0, mLoopCount = 0;
  int64_t mFrameCount = 0;
  int64_t mNextFrameIdx = 0;
  int64_t mStartMs = 0;
  bool mClaimed = false;
};
