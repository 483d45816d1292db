/*
 * Plays a list of frames by writing the current one into a single target picture, which a room
 * shows as its background or on its spots. Each timer tick moves the index, sets the period for
 * the new frame, then draws and repaints; spot animations also raise FRAMECHANGE and LASTFRAME.
 * Frames, delays and still-encoded bytes are parallel lists sharing one index, and a feeder may
 * append while the animation plays. Encoded frames are decoded when first drawn. Starting goes
 * through SetTimer, which applies pausing, the animation preference and the room's edit mode.
 */
#include "graphics/WebPAnimation.h"

#include "core/Globals.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/base/Exceptions.h"

// Background form. isBg is set before Init because Init may start the timer, whose frame rate
// limit depends on it.
std::shared_ptr<WebPAnimation> WebPAnimation::New(std::weak_ptr<AnimationRoom> room, Frames frames, Delays delays,
                                                  std::shared_ptr<MyPicture> target) {
  auto p = std::make_shared<WebPAnimation>();
  p->parentroom = std::move(room);
  p->isBg = true;
  p->targetPic = std::move(target);
  p->Init(std::move(frames), std::move(delays));
  return p;
}

std::shared_ptr<WebPAnimation> WebPAnimation::New(std::weak_ptr<AnimationRoom> room, Frames frames, Delays delays,
                                                  std::shared_ptr<MyPicture> target, std::string name) {
  auto p = std::make_shared<WebPAnimation>();
  p->name = std::move(name);
  p->parentroom = std::move(room);
  p->targetPic = std::move(target);
  p->Init(std::move(frames), std::move(delays));
  return p;
}

// A null list leaves the member as it is. One empty byte string per frame keeps the lists
// parallel, the first frame is drawn at once, and a single frame needs no timer.
void WebPAnimation::Init(Frames frames, Delays delays) {
  if (frames) framePics = std::move(frames);
  if (delays) frameDelays = std::move(delays);
  frameWebPBytes.assign(framePics->size(), std::string());
  currentFrame = 0;
  if (!framePics->empty()) BlitFrame();
  if (framePics->size() >= 2) SetTimer();
}

// Delays under 10 ms count as 100, then 5 ms come off. The fps limit and the 250 ms floor while
// loading can only lengthen the result: a delay of 40 gives 35, which a limit of 20 fps raises to
// 50.
int64_t WebPAnimation::PeriodFor(int64_t d, int64_t fps, bool loading) {
  if (d < 10) d = 100;
  int64_t period = d - 5;
  if (fps > 0 && period < 1000 / fps) period = 1000 / fps;
  if (loading && period < 250) period = 250;
  return period;
}

// Decides whether the timer runs and how fast. Pausing is tested first, so frames appended during
// a pause do not restart it. A timer switched off here stays off until something calls SetTimer
// again, such as RequestResume.
void WebPAnimation::SetTimer() {
  if (mPauseRequested) {
    off();
    return;
  }
  // A delay list shorter than the index (a feeder still appending) times as 100 ms.
  int64_t d = currentFrame >= 0 && currentFrame < int64_t(frameDelays->size()) ? (*frameDelays)[size_t(currentFrame)] : 100;
  int64_t period = PeriodFor(d, isBg ? Pref::animBgFps : Pref::animPropsFps, asyncDecoding);
  if (Period() != period) SetPeriod(period);
  if (Pref::roomAnimDisabled) {
    off();
    LastFrameWhenStopped();
    return;
  }
  auto room = parentroom.lock();
  if (isBg && room && room->EditModePaused()) {
    off();
    return;
  }
  if (RunMode() != Mode::Multiple) SetRunMode(Mode::Multiple);
}

// Draws by replacing the native picture and mask inside targetPic, so that object stays the same
// one the spots are looked up by. Without a usable frame the target keeps its previous image.
void WebPAnimation::BlitFrame() {
  if (!targetPic || currentFrame < 0 || currentFrame >= int64_t(framePics->size())) return;
  auto frame = (*framePics)[size_t(currentFrame)];
  // A null picture with bytes is a frame still to be decoded. If decoding fails or the size
  // differs, the bytes stay and the next visit tries again.
  if (!frame && currentFrame < int64_t(frameWebPBytes.size()) && !frameWebPBytes[size_t(currentFrame)].empty()) {
    try {
      frame = WebPCodec::DecodeAsMyPicture(frameWebPBytes[size_t(currentFrame)]);
    } catch (const fw::RuntimeException&) {
      frame.reset();
    }
    // A frame of another size than the canvas is no frame of this animation.
    if (frame && frame->Width > 0 && (!targetPic->Width || frame->Width == targetPic->Width) &&
        (!targetPic->Height || frame->Height == targetPic->Height)) {
      (*framePics)[size_t(currentFrame)] = frame;
      // The decoded picture is now stored, so the encoded copy is released, including its
      // capacity.
      frameWebPBytes[size_t(currentFrame)].clear();
      frameWebPBytes[size_t(currentFrame)].shrink_to_fit();
    } else {
      frame.reset();
    }
  }
  if (!frame) return;
  targetPic->mNativePic = frame->mNativePic;
  targetPic->mNativeMask = frame->mNativeMask;
  targetPic->InvalidateCache();
}

void WebPAnimation::Event_Action() {
  if (mPauseRequested) {
    off();
    return;
  }
  // Holds the player alive until the tick ends.
  auto self = weak_from_this().lock();  // handlers may drop this player
  try {
    // A tick means playback is running, so a later stop may announce LASTFRAME again.
    mLastFrameOnStopSent = false;
    int64_t n = int64_t(frameDelays->size());
    // LASTFRAME comes when the last frame's time is over, before the wrap to 0. Its handlers may
    // drop the room or the target, hence the check after it.
    if (!isBg && n >= 2 && currentFrame == n - 1) {
      FireLastFrame();
      if (!targetPic || parentroom.expired()) return;
    }
    if (++currentFrame > int64_t(frameDelays->size()) - 1) currentFrame = 0;
    // While loading, the delay list can be longer than the frames. With 10 delays and 3 frames,
    // index 3 falls back to 2, holding the newest frame until another arrives.
    if (asyncDecoding && currentFrame > int64_t(framePics->size()) - 1)
      currentFrame = framePics->empty() ? 0 : int64_t(framePics->size()) - 1;
    // Must follow the index change, as the period is taken from the frame about to be shown.
    SetTimer();
    if (isBg) {
      BlitFrame();
      if (auto room = parentroom.lock(); room && room->IsShown()) room->RepaintWhole();
    } else {
      UpdateDoorDisplay();
      if (auto room = parentroom.lock()) room->StartPaintFlushTimer();
    }
  } catch (const fw::RuntimeException& e) {
    Globals::DebugLogCat(Globals::WEB, "[webp-anim] Action exception (swallowed): " + e.Message(),
                         fw::Color::RGB(0xCC, 0, 0));
  }
}

void WebPAnimation::UpdateDoorDisplay() {
  BlitFrame();
  auto room = parentroom.lock();
  auto pic = targetPic;
  if (!room || !pic) return;
  // Kept aside because a handler may move currentFrame; all spots are told the same zero-based
  // index.
  int64_t frame = currentFrame;
  for (auto& spot : room->SpotsShowing(*pic)) {
    // An earlier spot's handler may have changed what this one shows, so it is tested again just
    // before drawing.
    if (!spot || !room->SpotShows(*spot, *pic)) continue;
    room->ShowFrameOnSpot(*spot, *pic, true);
    room->RaiseSpotEvent(*spot, "FRAMECHANGE", frame);
    if (parentroom.expired() || targetPic != pic) return;
  }
}

void WebPAnimation::FireLastFrame() {
  auto room = parentroom.lock();
  auto pic = targetPic;
  if (!room || !pic) return;
  // The event carries the number of frames by the delay list, not an index.
  int64_t count = int64_t(frameDelays->size());
  for (auto& spot : room->SpotsShowing(*pic)) {
    if (!spot) continue;
    room->RaiseSpotEvent(*spot, "LASTFRAME", count);
    if (parentroom.expired()) return;
  }
}

// Lets scripts waiting for LASTFRAME go on when animations are switched off. The flag limits it to
// one event per stop however often SetTimer runs, and the captured pointer keeps the player alive
// for the 100 ms.
void WebPAnimation::LastFrameWhenStopped() {
  if (isBg || mLastFrameOnStopSent) return;
  mLastFrameOnStopSent = true;
  fw::CallLater(100, [self = shared_from_this()] { self->FireLastFrameIfStillStopped(); });
}

// Nothing is raised if animations were switched on again during the wait.
void WebPAnimation::FireLastFrameIfStillStopped() {
  if (Pref::roomAnimDisabled) FireLastFrame();
}

// Extends all three lists together. The timer starts at exactly the second frame, the first moment
// there is something to alternate.
void WebPAnimation::AppendFrame(std::shared_ptr<MyPicture> picture, int64_t delayMs) {
  if (!picture) return;
  framePics->push_back(std::move(picture));
  frameDelays->push_back(delayMs);
  frameWebPBytes.emplace_back();
  if (framePics->size() == 2) SetTimer();
}

// The null picture marks the place for BlitFrame to decode later.
void WebPAnimation::AppendLazyFrame(std::string bytes, int64_t delayMs) {
  if (bytes.empty()) return;
  framePics->push_back(nullptr);
  frameWebPBytes.push_back(std::move(bytes));
  frameDelays->push_back(delayMs);
  if (framePics->size() == 2) SetTimer();
}

void WebPAnimation::show() {
  if (!isBg) {
    UpdateDoorDisplay();
    return;
  }
  BlitFrame();
  // Steps can come faster than ticks, so this repaint is limited, unlike the one in Event_Action.
  if (auto room = parentroom.lock(); room && room->IsShown()) room->RepaintWholeAtMostOncePerPeriod();
}

// Wraps by the frames present and raises no LASTFRAME, unlike a timer tick.
void WebPAnimation::StepFrame() {
  if (framePics->empty()) return;
  if (++currentFrame > int64_t(framePics->size()) - 1) currentFrame = 0;
  show();
}

// An index out of range is ignored, not clamped. A running timer carries on from the new frame.
void WebPAnimation::SetFrame(int64_t index) {
  if (framePics->empty() || index < 0 || index > int64_t(framePics->size()) - 1) return;
  currentFrame = index;
  show();
}

void WebPAnimation::RequestPause() {
  mPauseRequested = true;
  off();
}

// Goes through SetTimer, so the preference or edit mode can still keep the animation stopped.
void WebPAnimation::RequestResume() {
  mPauseRequested = false;
  SetTimer();
}
