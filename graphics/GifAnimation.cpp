/*
 * Steps an animated picture through its frames on a repeating timer. A tick advances currentFrame,
 * retimes itself through SetTimer, then selects the frame and either repaints the room or hands
 * the image to its spots. Two pause flags and a preference can hold the player; SetTimer weighs
 * them together, so code that resumes clears its own flag and then calls it. Handlers raised on
 * spots run in the middle of a tick, so the room and the picture are checked again after them.
 */
#include "graphics/GifAnimation.h"

#include "core/Globals.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/base/MemoryBlock.h"

std::shared_ptr<GifAnimation> GifAnimation::New(std::weak_ptr<AnimationRoom> room, std::shared_ptr<MyPicture> picture) {
  auto p = std::make_shared<GifAnimation>();
  p->parentroom = std::move(room);
  // Must be set before init, which installs the decode callback only for spot players and picks
  // the fps limit by this flag.
  p->isBg = true;
  p->init(std::move(picture));
  return p;
}

std::shared_ptr<GifAnimation> GifAnimation::New(std::weak_ptr<AnimationRoom> room, std::shared_ptr<MyPicture> picture,
                                                std::string name) {
  auto p = std::make_shared<GifAnimation>();
  p->name = std::move(name);
  p->parentroom = std::move(room);
  p->init(std::move(picture));
  return p;
}

void GifAnimation::init(std::shared_ptr<MyPicture> picture) {
  currentPic = std::move(picture);
  if (currentPic) {
    currentPic->useCachedBitmap = false;
    int64_t n = currentPic->GetPropertyItemSize(0x5100);
    if (n >= 16) {
      fw::MemoryBlock buffer(n);
      currentPic->GetPropertyItem(0x5100, n, &buffer);
      buffer.SetLittleEndian(true);
      int64_t count = buffer.UInt32Value(4) / 4;
      // The value at byte 4 is the length of the delay list in bytes, and the list starts at byte
      // 12. A length of 16 gives 4 delays at bytes 12, 16, 20 and 24. The second bound stops at
      // the buffer's end when the stated length is larger than the data.
      for (int64_t i = 0; i < count && 12 + 4 * i + 4 <= n; ++i) FrameDelays.push_back(buffer.UInt32Value(12 + 4 * i));
    }
    // A frame chosen before it was decoded shows once it is: a paused player would not
    // hand it to the spots again.
    if (!isBg)
      currentPic->WhenDecoded([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->ShowDecodedFrame();
      });
  }
  SetTimer();
}

void GifAnimation::ShowDecodedFrame() {
  auto pic = currentPic;
  auto room = parentroom.lock();
  if (!pic || !room) return;
  bool shown = false;
  for (auto& spot : room->SpotsShowing(*pic))
    if (spot) {
      room->ShowFrameOnSpot(*spot, *pic, true);
      shown = true;
    }
  if (shown) room->StartPaintFlushTimer();
}

// A delay of 2 gives 20 − 5 = 15 ms; with fps at 25 that is raised to 1000 / 25 = 40 ms.
int64_t GifAnimation::PeriodFor(int64_t delay, int64_t fps) {
  int64_t period = delay * 10;
  if (period <= 10) period = 100;
  period -= 5;
  if (fps > 0 && period < 1000 / fps) period = 1000 / fps;
  return period;
}

void GifAnimation::SetTimer() {
  // Without delays there is nothing to time: the player holds frame 0.
  if (FrameDelays.empty()) {
    stop();
    return;
  }
  if (currentFrame < 0 || currentFrame >= int64_t(FrameDelays.size())) currentFrame = 0;
  int64_t period = PeriodFor(FrameDelays[size_t(currentFrame)], isBg ? Pref::animBgFps : Pref::animPropsFps);
  if (Period() != period) SetPeriod(period);
  auto room = parentroom.lock();
  if (Pref::roomAnimDisabled) {
    stop();
    LastFrameWhenStopped();
  } else if (mPauseRequested || mHiddenPaused || (isBg && room && room->EditModePaused())) {
    stop();
  } else if (RunMode() != Mode::Multiple) {
    SetRunMode(Mode::Multiple);
  }
}

void GifAnimation::RequestPause() {
  mPauseRequested = true;
  stop();
}

void GifAnimation::RequestResume() {
  // Clears this flag alone: a hidden player, or one stopped by the preference, stays stopped in
  // SetTimer.
  mPauseRequested = false;
  SetTimer();
}

void GifAnimation::Event_Action() {
  if (Pref::roomAnimDisabled) {
    stop();
    LastFrameWhenStopped();
    return;
  }
  if (mPauseRequested || mHiddenPaused) {
    stop();
    return;
  }
  // Script handlers run inside the tick and may drop this player or clear the room.
  auto self = weak_from_this().lock();
  std::string label = isBg ? "bg" : name;
  Globals::StallMark("GIF tick " + label + " in");
  mLastFrameOnStopSent = false;
  // The last frame has had its full time when this tick comes, so LASTFRAME goes out just before
  // the wrap to 0. With 3 delays that is the tick that finds currentFrame at 2.
  if (!isBg && FrameDelays.size() >= 2 && currentFrame == int64_t(FrameDelays.size()) - 1) {
    FireLastFrame();
    if (!currentPic || parentroom.expired()) {
      Globals::StallMark("GIF tick " + label + " out");
      return;
    }
  }
  if (FrameDelays.empty()) {
    Globals::StallMark("GIF tick " + label + " out");
    return;
  }
  if (++currentFrame > int64_t(FrameDelays.size()) - 1) currentFrame = 0;
  if (currentPic && currentPic->IsAsyncDecoding()) {
    // While decoding runs on, the player waits at the newest decoded frame: with frames up to 3
    // ready, a step to 4 falls back to 3, and the next tick tries 4 again.
    int64_t g = currentPic->GetMaxDecodedFrame();
    if (g >= 0 && g < currentFrame) currentFrame = g;
  }
  SetTimer();
  if (isBg) {
    currentPic->SelectFrame(currentFrame);
    if (auto room = parentroom.lock(); room && room->IsShown()) room->RepaintWhole();
  } else {
    updateGifDisplay();
    if (auto room = parentroom.lock()) room->StartPaintFlushTimer();
  }
  Globals::StallMark("GIF tick " + label + " out");
}

void GifAnimation::updateGifDisplay() {
  auto pic = currentPic;
  if (!pic) return;
  // A frame not decoded yet leaves the one shown: a tick that came before the stepwise
  // decode would else decode the whole file on the loop.
  pic->SelectFrame(currentFrame);
  auto room = parentroom.lock();
  if (!room) return;
  // Copied so that every spot gets the same number even if a handler moves currentFrame.
  int64_t frame = currentFrame;
  for (auto& spot : room->SpotsShowing(*pic)) {
    // An earlier spot's handler may have changed the room or this spot.
    if (!spot || !room->SpotShows(*spot, *pic)) continue;
    room->ShowFrameOnSpot(*spot, *pic, true);
    room->RaiseSpotEvent(*spot, "FRAMECHANGE", frame);
    if (parentroom.expired() || currentPic != pic) return;
  }
}

void GifAnimation::FireLastFrame() {
  auto room = parentroom.lock();
  auto pic = currentPic;
  if (!room || !pic) return;
  int64_t count = int64_t(FrameDelays.size());
  for (auto& spot : room->SpotsShowing(*pic)) {
    if (!spot) continue;
    room->RaiseSpotEvent(*spot, "LASTFRAME", count);
    if (parentroom.expired()) return;
  }
}

void GifAnimation::LastFrameWhenStopped() {
  if (isBg || mLastFrameOnStopSent) return;
  // SetTimer and Event_Action can both find the animation disabled; the flag limits them to one
  // LASTFRAME until a running tick or ShowAgain clears it.
  mLastFrameOnStopSent = true;
  // The callback owns the player for the 100 ms, and the preference is read again then, in case
  // animation was turned back on.
  fw::CallLater(100, [self = shared_from_this()] { self->FireLastFrameIfStillStopped(); });
}

void GifAnimation::FireLastFrameIfStillStopped() {
  if (Pref::roomAnimDisabled) FireLastFrame();
}

void GifAnimation::HideFromView() {
  if (mHiddenPaused) return;
  mHiddenPaused = true;
  HiddenSinceUs = fw::Microseconds();
  stop();
  if (currentPic) currentPic->DropKeptFramesLinux();
}

void GifAnimation::ShowAgain() {
  if (!mHiddenPaused) return;
  // Cleared before SetTimer below, which would otherwise stop the timer again.
  mHiddenPaused = false;
  HiddenSinceUs = 0;
  mLastFrameOnStopSent = false;
  currentFrame = 0;
  if (auto pic = currentPic) {
    pic->SelectFrame(0);
    if (auto room = parentroom.lock())
      for (auto& spot : room->SpotsShowing(*pic))
        if (spot) room->ShowFrameOnSpot(*spot, *pic, false);
  }
  SetTimer();
}
