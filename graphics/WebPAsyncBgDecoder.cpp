/*
 * Runs a WebP animation decoder from the event loop, one frame per step, and appends each frame to
 * a player that is already running. New opens the file, passes over the frames the player has and
 * schedules the first step; DecodeNext then reschedules itself until the frames or the frame limit
 * run out. The player's asyncDecoding flag is raised once opening succeeds and lowered when
 * decoding fails or finishes. A finished run can hand the player's own lists to the cache writer,
 * together with the stamp taken before the file was read.
 */
#include "graphics/WebPAsyncBgDecoder.h"

#include "core/Globals.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPAsyncCacheWriter.h"
#include "graphics/WebPAnimation.h"
#include "graphics/WebPCodec.h"
#include "graphics/libwebp.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"
#include "platform/loop/Loop.h"

namespace {
void log(const std::string& text, fw::Color c) { Globals::DebugLogCat(Globals::WEB, text, c); }
constexpr fw::Color kRed = fw::Color::RGB(0xCC, 0, 0);
int64_t nowMs() { return int64_t(fw::Microseconds()) / 1000; }
}  // namespace

std::shared_ptr<WebPAsyncBgDecoder> WebPAsyncBgDecoder::New(std::shared_ptr<WebPAnimation> target,
                                                            fw::FolderItem source, int64_t alreadyDecoded,
                                                            int64_t canvasW, int64_t canvasH) {
  auto d = std::make_shared<WebPAsyncBgDecoder>();
  d->mTarget = std::move(target);
  d->mSourceFile = std::move(source);
  d->mAlreadyDecodedFrames = d->mNextFrameIdx = alreadyDecoded;
  d->mCanvasW = canvasW;
  d->mCanvasH = canvasH;
  if (!d->OpenDecoder()) {
    log("[webp-async-bg] OpenDecoder failed for " + (d->mSourceFile ? d->mSourceFile.Name() : std::string()), kRed);
    // Without a decoder the returned object reports IsDone and no step is scheduled. The player's
    // asyncDecoding flag has not been raised yet, so there is nothing to undo there.
    d->mDecoder.reset();
    return d;
  }
  if (d->mTarget) d->mTarget->asyncDecoding = true;
  d->mStartMs = nowMs();
  log("[webp-async-bg] start file=" + d->mSourceFile.Name() + " skip=" + std::to_string(alreadyDecoded) +
          " canvas=" + std::to_string(canvasW) + "x" + std::to_string(canvasH),
      fw::Color::RGB(0, 0x88, 0));
  d->schedule();
  return d;
}

WebPAsyncBgDecoder::~WebPAsyncBgDecoder() = default;

void WebPAsyncBgDecoder::schedule() {
  // shared_from_this needs an existing shared_ptr owner, so a step can be scheduled only after
  // make_shared in New, not from a constructor.
  fw::CallLater(16, [self = shared_from_this()] { self->DecodeNext(); });
}

bool WebPAsyncBgDecoder::OpenDecoder() {
  if (!mSourceFile || !mSourceFile.Exists() || !libwebp::IsAvailable()) return false;
  // Taken before the read: a file changed under it then differs from the stamp.
  mRead = WebPCache::StampOf(mSourceFile);
  std::string bytes = WebPCodec::ReadFileCapped(mSourceFile);
  if (bytes.empty()) return false;
  mDecoder = fw::WebP::AnimDecoder::Open(std::move(bytes));
  // The frames are copied at the caller's canvas size: it must be the decoder's own.
  if (!mDecoder || mDecoder->Width() != mCanvasW || mDecoder->Height() != mCanvasH) return false;
  // No more frames than a whole decode would keep for this canvas.
  mFrameLimit = WebPCodec::FrameLimit(mCanvasW, mCanvasH);
  // The skipped frames still move mPrevTimestampMs on, so that the first delay DecodeNext works
  // out is counted from the last skipped frame and not from zero.
  for (int64_t i = 0; i < mAlreadyDecodedFrames && mDecoder->HasMoreFrames(); ++i) mDecoder->Skip(mPrevTimestampMs);
  return true;
}

void WebPAsyncBgDecoder::DecodeNext() {
  if (!mDecoder) return;
  if (!mTarget) {
    Cleanup();
    return;
  }
  if (mNextFrameIdx < mFrameLimit && mDecoder->HasMoreFrames()) {
    int64_t ts = 0;
    auto frame = mDecoder->Next(ts);
    if (!frame) {
      log("[webp-async-bg] GetNext failed at frame " + std::to_string(mNextFrameIdx) + " -- stopping", kRed);
      mTarget->asyncDecoding = false;
      Cleanup();
      return;
    }
    // Timestamps accumulate over the animation, so a delay is the difference of two: 140 after 100
    // gives 40. 105 after 100 gives 5, which is below 10 and becomes 100.
    int64_t delay = ts - mPrevTimestampMs;
    if (delay < 10) delay = 100;
    mPrevTimestampMs = ts;
    mTarget->AppendFrame(MyPicture::New(frame, GdiPlus::Format32bppARGB), delay);
    ++mNextFrameIdx;
    schedule();
    return;
  }
  // The flag has to go down before Cleanup, which lets go of the player.
  mTarget->asyncDecoding = false;
  log("[webp-async-bg] done frames=" + std::to_string(mNextFrameIdx) + " in " + std::to_string(nowMs() - mStartMs) +
          " ms",
      fw::Color::RGB(0, 0xCC, 0));
  // The next visit reads these frames from the cache instead of decoding again.
  if (mSourceFile && Pref::cacheAnimFramesToDisk)
    WebPAsyncCacheWriter::Start(mSourceFile, mTarget->allFrames(), mTarget->frameDelays, mCanvasW, mCanvasH, 0, mRead);
  Cleanup();
}

void WebPAsyncBgDecoder::CancelFor(const WebPAnimation* animation) {
  if (animation && mTarget.get() == animation) mTarget.reset();
}

void WebPAsyncBgDecoder::Cleanup() {
  mDecoder.reset();
  mTarget.reset();
}
