#pragma once
// The player of an animated WebP that a room shows as its background or as a spot's
// picture: a repeating timer that puts each frame into the target picture the room
// draws. Frames are decoded pictures, or a frame's WebP bytes decoded when first shown;
// feeders append frames while it plays. Made through New.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/AnimationRoom.h"
#include "platform/loop/Loop.h"

class MyPicture;

class WebPAnimation : public fw::Timer, public std::enable_shared_from_this<WebPAnimation> {
public:
  using Frames = std::shared_ptr<std::vector<std::shared_ptr<MyPicture>>>;
  using Delays = std::shared_ptr<std::vector<int64_t>>;

  // Background player showing its frames in target.
  static std::shared_ptr<WebPAnimation> New(std::weak_ptr<AnimationRoom> room, Frames frames, Delays delays,
                                            std::shared_ptr<MyPicture> target);
  // Spot player for the picture record named name, whose image is target.
  static std::shared_ptr<WebPAnimation> New(std::weak_ptr<AnimationRoom> room, Frames frames, Delays delays,
                                            std::shared_ptr<MyPicture> target, std::string name);
  WebPAnimation() = default;

  void Event_Action() override;
  virtual void RefreshTimer() { SetTimer(); }
  // The picture list itself (shared with the feeders and the cache writer).
  virtual Frames allFrames() const { return framePics; }
  virtual void AppendFrame(std::shared_ptr<MyPicture> picture, int64_t delayMs);
  virtual void AppendLazyFrame(std::string bytes, int64_t delayMs);
  virtual void StepFrame();
  virtual int64_t FrameCount() const { return int64_t(framePics->size()); }
  virtual void SetFrame(int64_t index);
  virtual void UpdateDoorDisplay();
  virtual void RequestPause();
  virtual void RequestResume();

  // The period for a delay in ms: delay − 5 (95 below 10 ms), at least 1000 / fps for fps
  // above 0, and at least 250 while frames are still arriving.
  static int64_t PeriodFor(int64_t delayMs, int64_t fps, bool loading);

  int64_t currentFrame = 0;
  std::shared_ptr<MyPicture> targetPic;
  Delays frameDelays = std::make_shared<std::vector<int64_t>>();
  bool isBg = false;
  std::string name;
  std::weak_ptr<AnimationRoom> parentroom;
  bool asyncDecoding = false;

private:
  void Init(Frames frames, Delays delays);
  void BlitFrame();
  void SetTimer();
  void FireLastFrame();
  void FireLastFrameIfStillStopped();
  void LastFrameWhenStopped();
  void show();
  void off() {
    if (Enabled()) SetRunMode(Mode::Off);
  }

  bool mPauseRequested = false;
  bool mLastFrameOnStopSent = false;
  Frames framePics = std::make_shared<std::vector<std::shared_ptr<MyPicture>>>();
  std::vector<std::string> frameWebPBytes;
};
