// The hover animation (only the decoration of the user under the pointer plays), the
// background decode of all its frames, three a 16 ms tick, and the release of frames.
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "graphics/libwebp.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"
#include "props/decorations/DecorationManager.h"

namespace DecorationManager {

namespace {
constexpr fw::Color kOrange = fw::Color::RGB(0xFF, 0x80, 0x00);
double micros() { return Micros ? Micros() : fw::Microseconds(); }
}  // namespace

// The timer is made once and switched on only when it is off, so repeated calls don't disturb a
// running period.
void StartAnimTimerIfNeeded() {
  if (!mAnimTimer) {
    mAnimTimer = std::make_unique<fw::Timer>();
    mAnimTimer->SetPeriod(33);
    mAnimTimer->Action = [](fw::Timer&) { animTick(); };
  }
  if (!mAnimTimer->Enabled()) mAnimTimer->SetRunMode(fw::Timer::Mode::Multiple);
}

// Works in two stages: a change of the hovered user frees the former decoration's frames and
// readies the new one, then every tick with a hovered user may move that user's decoration on by
// one frame.
void animTick() {
  if (Globals::MainClosed) return;
  DecorationRoom* room = ShownDecorationRoom();
  if (!room) return;
  const int64_t hovered = room->DecoMouseOverUserId();
  if (hovered != mLastHoveredUserId) {
    if (mLastHoveredUserId > 0) {
      const int64_t before = room->DecoUserDecoration(mLastHoveredUserId);
      // FreeFrames asks the room who is hovered now, so when the pointer moves between two users
      // wearing the same id its frames are kept.
      if (before > 0) FreeFrames(before);
    }
    mLastHoveredUserId = hovered;
    if (hovered >= 1 && room->DecoHasUser(hovered)) {
      const int64_t id = room->DecoUserDecoration(hovered);
      auto deco = id > 0 ? GetByID(id) : nullptr;
      if (deco && deco->isAnimated) {
        if (!deco->framesDecoded) EnsureFullyDecoded(id);
        // A decode started just above has delivered nothing yet, so this restart from the first
        // frame takes effect only when frames are already there.
        if (deco->webpFrames.size() >= 2) {
          deco->webpFrameIndex = 0;
          deco->webpLastFrameMicros = micros();
          room->DecoRepaintNow();
        }
      }
    }
  }
  if (hovered <= 0 || !room->DecoHasUser(hovered)) return;
  const int64_t id = room->DecoUserDecoration(hovered);
  if (id <= 0) return;
  auto deco = GetByID(id);
  if (!deco || !deco->isAnimated) return;
  // Repeated on each tick until the decode ends: it returns at once while this decoration is the
  // one decoding, and starts afresh if another decode has displaced it.
  if (!deco->framesDecoded) EnsureFullyDecoded(id);
  // Two frames are enough to start playing while later ones are still being appended; until then
  // the index wraps at the number decoded so far.
  if (deco->webpFrames.size() < 2) return;
  const double now = micros();
  const int64_t index = deco->webpFrameIndex;
  int64_t delay = index >= 0 && index < int64_t(deco->webpDelays.size()) ? deco->webpDelays[size_t(index)] : 100;
  if (delay <= 0) delay = 100;
  // Microseconds become milliseconds here. With ticks 33 ms apart, a delay of 100 is not met at 99
  // and is met at 132. The clock then restarts from now, so a late tick moves on one frame and
  // skips none.
  if ((now - deco->webpLastFrameMicros) / 1000.0 >= double(delay)) {
    deco->webpFrameIndex = index + 1 >= int64_t(deco->webpFrames.size()) ? 0 : index + 1;
    deco->webpLastFrameMicros = now;
    // Only the tag's box changes; the rest of the room stays as it was painted.
    room->DecoRepaintUser(hovered);
  }
}

// Setting framesDecoded without decoding, for stills and for missing bytes, ends the matter:
// animTick would otherwise come back, and log, on each tick.
void EnsureFullyDecoded(int64_t id) {
  if (id <= 0) return;
  auto deco = GetByID(id);
  if (!deco || deco->framesDecoded) return;
  if (!deco->isAnimated) {
    deco->framesDecoded = true;
    return;
  }
  if (deco->rawBytes.empty()) {
    Globals::DebugLogCat(Globals::UI,
                         "[DecorationManager.EnsureFullyDecoded] id=" + std::to_string(id) +
                             " no rawBytes available, animation will fall back to frame[0] only",
                         kOrange);
    deco->framesDecoded = true;
    return;
  }
  if (mAsyncDeco == deco) return;
  // There is one decoder for the whole store, so the newest request wins and the decode under way
  // is dropped.
  if (mAsyncDeco) CancelAsyncDecode();
  StartAsyncDecode(deco);
}

// The argument must not be mAsyncDeco itself, since CancelAsyncDecode empties that and deco is
// still used afterwards. Frames left from a cancelled decode are cleared first, because the
// decoder begins again at the first one.
void StartAsyncDecode(const std::shared_ptr<NametagDecoration>& deco) {
  if (!deco || deco->rawBytes.empty()) return;
  deco->webpFrames.clear();
  deco->webpDelays.clear();
  deco->webpFrameIndex = 0;
  mAsyncDeco = deco;
  mAsyncPrevTs = 0;
  if (OpenDecoDecoder(deco->rawBytes)) {
    StartAnimTimerIfNeeded();
    if (!mAsyncTimer) {
      mAsyncTimer = std::make_unique<fw::Timer>();
      mAsyncTimer->SetPeriod(16);
      mAsyncTimer->Action = [](fw::Timer&) { DecodeNextDecoFrame(); };
    }
    mAsyncTimer->SetRunMode(fw::Timer::Mode::Multiple);
  } else {
    CancelAsyncDecode();
    // Bytes that can't be opened count as decoded, so the hover doesn't try them again on each
    // tick.
    deco->framesDecoded = true;
  }
}

bool OpenDecoDecoder(const std::string& bytes) {
  if (!libwebp::IsAvailable()) return false;
  if (bytes.size() < 12 || !CanvasAllowed(bytes)) return false;
  mAsyncDecoder = fw::WebP::AnimDecoder::Open(bytes);
  if (!mAsyncDecoder) return false;
  mAsyncW = mAsyncDecoder->Width();
  mAsyncH = mAsyncDecoder->Height();
  mAsyncStride = mAsyncW * 4;
  // The frames of one animation stay within the codec's budget, however many it has.
  mAsyncFrameLimit = WebPCodec::FrameLimit(mAsyncW, mAsyncH);
  return true;
}

void DecodeNextDecoFrame() {
  if (!mAsyncDecoder || !mAsyncDeco) {
    CancelAsyncDecode();
    return;
  }
  // This copy keeps the decoration alive and reachable after CancelAsyncDecode has reset
  // mAsyncDeco.
  auto deco = mAsyncDeco;
  auto done = [&] {
    deco->framesDecoded = true;
    CancelAsyncDecode();
  };
  for (int step = 0; step < 3; ++step) {
    // Reaching the frame limit ends the decode like a normal end, and the animation loops over the
    // frames it has.
    if (!mAsyncDecoder->HasMoreFrames() || int64_t(deco->webpFrames.size()) >= mAsyncFrameLimit) return done();
    int64_t end = 0;
    auto canvas = mAsyncDecoder->Next(end);
    if (!canvas) return done();
    // The decoder gives the time at which each frame ends, so a delay is the difference from the
    // previous end. Ends of 40, 120 and 125 give 40, 80 and 5, and the 5, being under 10, becomes
    // 100.
    int64_t delay = end - mAsyncPrevTs;
    if (delay < 10) delay = 100;
    mAsyncPrevTs = end;
    deco->webpFrames.push_back(MyPicture::New(canvas, GdiPlus::Format32bppARGB));
    deco->webpDelays.push_back(delay);
  }
}

// Leaves the decoration's frames and its framesDecoded flag as they are. The timer is switched off
// and not destroyed, because this also runs from within the timer's own Action.
void CancelAsyncDecode() {
  if (mAsyncTimer) mAsyncTimer->SetRunMode(fw::Timer::Mode::Off);
  mAsyncDecoder.reset();
  mAsyncDeco.reset();
}

// Frees only a finished animation that the hovered user isn't wearing. The raw bytes stay, and
// framesDecoded goes back to false, so the next hover can decode it again.
void FreeFrames(int64_t id) {
  auto deco = GetByID(id);
  if (!deco || !deco->isAnimated || !deco->framesDecoded) return;
  if (DecorationRoom* room = ShownDecorationRoom()) {
    const int64_t hovered = room->DecoMouseOverUserId();
    if (hovered > 0 && room->DecoHasUser(hovered) && room->DecoUserDecoration(hovered) == id) return;
  }
  if (mAsyncDeco == deco) CancelAsyncDecode();
  deco->webpFrames.clear();
  deco->webpDelays.clear();
  deco->framesDecoded = false;
  deco->webpFrameIndex = 0;
}

void FreeAllFrames() {
  if (!mDecos) return;
  std::vector<int64_t> ids;
  // The ids are copied first so that no iterator into the store is held while FreeFrames looks
  // each one up again.
  for (const auto& entry : *mDecos) ids.push_back(entry.first);
  for (int64_t id : ids) FreeFrames(id);
  // With no last user remembered, the next tick treats whoever is under the pointer as newly
  // hovered.
  mLastHoveredUserId = 0;
}

}  // namespace DecorationManager
