#include "graphics/WebPAsyncCacheWriter.h"

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCache.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/BinaryStream.h"
#include "platform/loop/Loop.h"

namespace {
void log(const std::string& text, fw::Color c) { Globals::DebugLogCat(Globals::WEB, text, c); }
constexpr fw::Color kRed = fw::Color::RGB(0xCC, 0, 0);
int64_t nowMs() { return int64_t(fw::Microseconds()) / 1000; }
}  // namespace

std::shared_ptr<WebPAsyncCacheWriter> WebPAsyncCacheWriter::Start(fw::FolderItem source, Frames frames, Delays delays,
                                                                  int64_t canvasW, int64_t canvasH,
                                                                  int64_t loopCount, WebPCache::SourceStamp read) {
  auto w = std::make_shared<WebPAsyncCacheWriter>();
  w->mSourceFile = std::move(source);
  w->mRead = read;
  w->mFrames = std::move(frames);
  w->mDelays = delays ? std::move(delays) : std::make_shared<std::vector<int64_t>>();
  w->mCanvasW = canvasW;
  w->mCanvasH = canvasH;
  w->mLoopCount = loopCount;
  w->mStartMs = nowMs();
  if (!w->mSourceFile || !w->mFrames || w->mFrames->empty()) return nullptr;
  if (!w->sourceAsRead()) return nullptr;
  w->mFinalFile = WebPCache::CacheFileForSource(w->mSourceFile);
  if (!w->mFinalFile) return nullptr;
  w->mTmpFile = WebPCache::TempFileFor(w->mFinalFile);
  if (!w->mTmpFile) return nullptr;
  // A second writer of the same file would recreate the first one's temporary file.
  if (!WebPCache::ClaimWriter(w->mFinalFile)) return nullptr;
  w->mClaimed = true;
  if (w->mTmpFile.Exists()) w->mTmpFile.Delete();  // left by an interrupted run
  w->mFrameCount = int64_t(w->mFrames->size());
  try {
    w->mStream = fw::BinaryStream::Create(w->mTmpFile, true);
    if (!w->mStream) return nullptr;
    WebPCache::WriteHeader(*w->mStream, read, w->mFrameCount, canvasW, canvasH, loopCount);
    w->mStream->Flush();
  } catch (const std::exception& e) {
    log(std::string("[webp-cache-write] header IO error: ") + e.what(), kRed);
    // A torn header is of no use to anyone: it goes now, not at the next writer's start.
    w->dropTemporary();
    return nullptr;
  }
  log("[webp-cache-write] start " + w->mFinalFile.Name() + " frames=" + std::to_string(w->mFrameCount) + " " +
          std::to_string(canvasW) + "x" + std::to_string(canvasH),
      fw::Color::RGB(0, 0x88, 0));
  w->schedule();
  return w;
}

WebPAsyncCacheWriter::~WebPAsyncCacheWriter() { Cleanup(); }

bool WebPAsyncCacheWriter::sourceAsRead() const {
  if (WebPCache::StampOf(mSourceFile) == mRead) return true;
  log("[webp-cache-write] " + mSourceFile.Name() + " changed since its frames were read: not cached", kRed);
  return false;
}

void WebPAsyncCacheWriter::schedule() {
  fw::CallLater(50, [self = shared_from_this()] { self->EncodeNext(); });
}

void WebPAsyncCacheWriter::EncodeNext() {
  if (!mStream) return;
  if (!mFrames) {
    Cleanup();
    return;
  }
  // The header promised the frames there were at the start; the player's list may grow.
  if (mNextFrameIdx >= mFrameCount) {
    Finish();
    return;
  }
  try {
    auto frame = size_t(mNextFrameIdx) < mFrames->size() ? (*mFrames)[size_t(mNextFrameIdx)] : nullptr;
    WebPCache::WriteFrameRecord(*mStream, frame.get(), WebPCache::StoredDelay(*mDelays, size_t(mNextFrameIdx)));
    mStream->Flush();  // a step's record leaves memory with the step
  } catch (const std::exception& e) {
    log("[webp-cache-write] frame " + std::to_string(mNextFrameIdx) + " exception: " + e.what() + " -- aborting", kRed);
    try {
      mStream->Close();
    } catch (...) {
    }
    mStream.reset();
    if (mTmpFile && mTmpFile.Exists()) mTmpFile.Delete();
    Cleanup();
    return;
  }
  ++mNextFrameIdx;
  schedule();
}

void WebPAsyncCacheWriter::Finish() {
  bool whole = true;
  try {
    // On the disk before it takes the cache's name: a crash then leaves the old cache or
    // the new one, never a torn file.
    mStream->Sync();
    mStream->Close();
  } catch (const std::exception& e) {
    log(std::string("[webp-cache-write] rename tmp->final failed: ") + e.what(), kRed);
    whole = false;
  }
  mStream.reset();
  bool renamed = false;
  // The source may have been replaced while the frames were written.
  if (whole && !sourceAsRead()) whole = false;
  if (whole && mTmpFile.Exists()) {
    // One rename replaces the old cache file, so there is no moment without a cache file.
    renamed = mTmpFile.MoveTo(mFinalFile);
    if (!renamed) {
      log("[webp-cache-write] rename tmp->final failed: error " + std::to_string(mTmpFile.LastErrorCode()), kRed);
      dropTemporary();
    } else if (auto folder = mFinalFile.Parent()) {
      fw::SyncFolder(folder);
    }
  } else if (mTmpFile.Exists()) {
    mTmpFile.Delete();
  }
  std::string key = WebPCache::ServerKeyFor(mSourceFile);
  const bool exists = mFinalFile.Exists();
  // Only a file this writer put there is new to the index: after a failed rename what
  // stands under the name (an older cache file, say) is counted already.
  if (renamed && exists && !key.empty()) WebPCache::OnCacheFileWritten(key, mFinalFile.Length());
  log("[webp-cache-write] done " + std::to_string(mNextFrameIdx) + " frames in " + std::to_string(nowMs() - mStartMs) +
          " ms (" + WebPCache::KBText(exists ? mFinalFile.Length() : 0) + " KB) -> path=" + mFinalFile.NativePath() +
          " exists=" + (exists ? "yes" : "no"),
      fw::Color::RGB(0, 0xCC, 0));
  Cleanup();
}

void WebPAsyncCacheWriter::dropTemporary() {
  if (mStream) {
    try {
      mStream->Close();
    } catch (...) {
    }
    mStream.reset();
  }
  if (mTmpFile && mTmpFile.Exists()) mTmpFile.Delete();
}

void WebPAsyncCacheWriter::Cleanup() {
  if (mStream) {
    try {
      mStream->Close();
    } catch (...) {
    }
    mStream.reset();
  }
  if (mClaimed) {
    WebPCache::ReleaseWriter(mFinalFile);
    mClaimed = false;
  }
  mSourceFile = fw::FolderItem();
  mFinalFile = fw::FolderItem();
  mTmpFile = fw::FolderItem();
}
