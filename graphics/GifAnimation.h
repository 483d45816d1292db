#pragma once
// The player of an animated GIF that a room shows as its background or as a spot's
// picture: a repeating timer whose period is the delay of the frame on show. Spot
// players raise FRAMECHANGE on every spot that shows the picture and LASTFRAME when the
// animation wraps. Made through New (the tick keeps the player alive while it runs).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/AnimationRoom.h"
#include "platform/loop/Loop.h"

class MyPicture;

class GifAnimation : public fw::Timer, public std::enable_shared_from_this<GifAnimation> {
public:
  // Background player.
  static std::shared_ptr<GifAnimation> New(std::weak_ptr<AnimationRoom> room, std::shared_ptr<MyPicture> picture);
  // Spot player for the picture record named name.
  static std::shared_ptr<GifAnimation> New(std::weak_ptr<AnimationRoom> room, std::shared_ptr<MyPicture> picture,
                                           std::string name);
  GifAnimation() = default;

  void Event_Action() override;
  virtual void RefreshTimer() { SetTimer(); }
  virtual void RequestPause();
  virtual void RequestResume();
  virtual void HideFromView();
  virtual bool IsHiddenPaused() const { return mHiddenPaused; }
  virtual void ShowAgain();
  // Shows currentFrame on every spot that shows the picture, each with FRAMECHANGE.
  virtual void updateGifDisplay();

  // The period for a frame delay in hundredths: 95 ms for 1 or less, else delay × 10 − 5,
  // never below 1000 / fps when fps is above 0.
  static int64_t PeriodFor(int64_t delay, int64_t fps);

  int64_t currentFrame = 0;
  std::shared_ptr<MyPicture> currentPic;
  std::vector<int64_t> FrameDelays;
  bool isBg = false;
  std::string name;
  std::weak_ptr<AnimationRoom> parentroom;
  double HiddenSinceUs = 0;

private:
  void init(std::shared_ptr<MyPicture> picture);
  void SetTimer();
  // The decode's end: the spots that show the picture take its image, no event raised.
  void ShowDecodedFrame();
  void FireLastFrame();
  void FireLastFrameIfStillStopped();
  void LastFrameWhenStopped();
  void stop() {
    if (Enabled()) SetRunMode(Mode::Off);
  }

  bool mLastFrameOnStopSent = false;
  bool mPauseRequested = false;
  bool mHiddenPaused = false;
};
