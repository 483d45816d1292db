/*
 * Moves the frame records that follow frame 0 from an open cache stream into a player, one per
 * event-loop step, without decoding them. The stream must stand at the start of a record, because
 * DecodeNext reads delay, length and bytes in that order and relies on the position the previous
 * step left. The player's asyncDecoding flag is up while records are being fed and goes down at
 * the end or at the first bad record. Frames appended before a bad record stay with the player.
 */
#include "graphics/WebPAsyncCacheReader.h"

#include "core/Globals.h"
#include "graphics/WebPAnimation.h"
#include "graphics/WebPCache.h"
#include "platform/files/BinaryStream.h"
#include "platform/loop/Loop.h"

namespace {
void log(const std::string& text, fw::Color c) { Globals::DebugLogCat(Globals::WEB, text, c); }
constexpr fw::Color kRed = fw::Color::RGB(0xCC, 0, 0);
int64_t nowMs() { return int64_t(fw::Microseconds()) / 1000; }
}  // namespace

std::shared_ptr<WebPAsyncCacheReader> WebPAsyncCacheReader::New(std::shared_ptr<WebPAnimation> target,
                                                                std::shared_ptr<fw::BinaryStream> stream,
                                                                int64_t remaining) {
  auto r = std::make_shared<WebPAsyncCacheReader>();
  r->mTarget = std::move(target);
  r->mStream = std::move(stream);
  r->mRemaining = remaining;
  r->mStartMs = nowMs();
  if (!r->mTarget || !r->mStream || remaining <= 0) {
    // The reader owns the stream from here on, so it is closed even when there is nothing to feed,
    // as with a one-frame cache where remaining is 0.
    r->Cleanup();
    return r;
  }
  r->mTarget->asyncDecoding = true;
  log("[webp-cache-read] start remaining=" + std::to_string(remaining), fw::Color::RGB(0, 0x88, 0));
  r->schedule();
  return r;
}

WebPAsyncCacheReader::~WebPAsyncCacheReader() { Cleanup(); }

void WebPAsyncCacheReader::schedule() {
  fw::CallLater(16, [self = shared_from_this()] { self->DecodeNext(); });
}

void WebPAsyncCacheReader::stopEarly() {
  mTarget->asyncDecoding = false;
  Cleanup();
}

void WebPAsyncCacheReader::DecodeNext() {
  if (!mStream) return;
  if (!mTarget) {
    Cleanup();
    return;
  }
  if (mRemaining > 0) {
    try {
      // A record starts with two 4-byte fields, delay and length, hence the 8.
      if (mStream->Length() - mStream->Position() < 8) {
        log("[webp-cache-read] truncated at frame metadata", kRed);
        stopEarly();
        return;
      }
      int64_t delay = mStream->ReadUInt32();
      int64_t length = mStream->ReadUInt32();
      // The length is checked before the read, so a damaged field cannot ask for more than the
      // file holds: 101 with 100 bytes left is refused. A length of 0 marks a frame the writer
      // could not store, and feeding ends there too.
      if (length == 0 || length > WebPCache::kMaxFrameBytes || mStream->Length() - mStream->Position() < length) {
        log("[webp-cache-read] bad frame length " + std::to_string(length) + " -- aborting", kRed);
        stopEarly();
        return;
      }
      std::string bytes = mStream->Read(length);
      // The target may be released by the append's own events; keep it for this step.
      auto target = mTarget;
      target->AppendLazyFrame(std::move(bytes), delay);
    } catch (const std::exception& e) {
      log(std::string("[webp-cache-read] IO error: ") + e.what(), kRed);
      // The append may have led to CancelFor, which clears mTarget, and stopEarly dereferences it.
      if (mTarget) stopEarly();
      return;
    }
    --mRemaining;
    schedule();
    return;
  }
  mTarget->asyncDecoding = false;
  // The flag is lowered before the refresh because the player's period has a higher floor while
  // frames are still arriving.
  mTarget->RefreshTimer();
  log("[webp-cache-read] queued in " + std::to_string(nowMs() - mStartMs) + " ms (lazy decode at paint)",
      fw::Color::RGB(0, 0xCC, 0));
  Cleanup();
}

void WebPAsyncCacheReader::CancelFor(const WebPAnimation* animation) {
  if (animation && mTarget.get() == animation) mTarget.reset();
}

void WebPAsyncCacheReader::Cleanup() {
  if (mStream) {
    // The destructor also comes through here, and an exception leaving a destructor would end the
    // program.
    try {
      mStream->Close();
    } catch (...) {
    }
    mStream.reset();
  }
  mTarget.reset();
}
