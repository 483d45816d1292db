#pragma once
// A player of a room medium that a layer above the room makes: a GIF or WebP frame player,
// a step decoder or cache reader feeding a WebP player, or a video player. The room keeps
// them in its media lists and drives them only through these calls; every default does
// nothing, so a room works with none made.
#include <cstdint>
#include <memory>
#include <string>

class MyPicture;
class PictureInfo;
namespace fw {
class Picture;
}
class TheRoom;

class MediaPlayer {
public:
  virtual ~MediaPlayer() = default;

  std::string name;                       // the spot picture it plays; empty for a background
  std::shared_ptr<MyPicture> currentPic;  // the picture it draws its frames into
  TheRoom* parentroom = nullptr;          // none: it touches no room any more
  double HiddenSinceUs = 0;               // when it was hidden; 0 while shown
  bool asyncDecoding = false;             // further frames are still being added

  // The picture the spots' picture records hold for what it plays (the first frame as
  // loaded), whichever frame it shows now; none: the picture it draws stands for it.
  virtual const fw::Picture* RecordPicture() const { return nullptr; }

  virtual void RequestPause() {}
  virtual void HideFromView() {}
  virtual void ShowAgain() {}
  virtual bool IsHiddenPaused() const { return false; }
  // The frame timer runs repeating again, or stops, as the user's animation setting says;
  // the player's own holds (paused, out of sight) apply again at its next tick.
  virtual void SetTimerRunning(bool /*running*/) {}
  // The timer set again from the current frame and running (after an edit pause).
  virtual void RefreshTimer() {}
  // A step decoder or reader that has nothing left to deliver.
  virtual bool IsDone() const { return true; }
  // A decoder or reader stops feeding that player.
  virtual void CancelFor(const MediaPlayer&) {}

  // ---- video players
  virtual bool IsValid() const { return false; }
  virtual int64_t Width() const { return 0; }
  virtual int64_t Height() const { return 0; }
  virtual bool TryPullFrameNow() { return false; }
  virtual void SetTargetPicInfo(const std::shared_ptr<PictureInfo>&) {}
  virtual std::shared_ptr<PictureInfo> TargetPicInfo() const { return nullptr; }
  virtual void DisableAudio() {}
  virtual void StopTimer() {}
};
