#pragma once
// The player of a video that a room shows as its background or as a spot's picture: a
// repeating timer that streams frames from the video bridge into one picture, paced by
// the wall clock or, while the sound is on, by the audio track. Spot players raise
// LASTFRAME when the video loops and dim their frame for spots shown below full opacity.
// The audio track is extracted once per video into a cache file on a worker thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/LinuxGStreamer.h"
#include "graphics/AnimationRoom.h"
#include "platform/files/FolderItem.h"
#include "platform/loop/Loop.h"

class MyPicture;
namespace fw {
class Picture;
}

class VideoBGPlayer : public fw::Timer, public std::enable_shared_from_this<VideoBGPlayer> {
public:
  // The largest frame a room video may have: 3840 x 2160.
  static constexpr int64_t kMaxWidth = 3840, kMaxHeight = 2160;

  // What the player needs of the room beyond AnimationRoom.
  struct Room {
    std::weak_ptr<AnimationRoom> side;
    std::function<int64_t()> spotVideoCount;          // the room's spot video players
    std::function<fw::FolderItem()> audioCacheFile;   // where the audio track is cached; nil none
  };

  // Background player (name empty) or spot player. Made through New; not yet started.
  static std::shared_ptr<VideoBGPlayer> New(const std::string& path, Room room, bool background,
                                            const std::string& name);
  VideoBGPlayer() = default;
  ~VideoBGPlayer() override;

  void Event_Action() override;
  void SetRoomSide(std::weak_ptr<AnimationRoom> side) { mRoom.side = std::move(side); }
  bool IsValid() const { return mHandle != nullptr; }
  virtual bool TryPullFrameNow();
  void UpdateDoorDisplay();
  std::string SpotName() const { return mName; }
  void HideFromView();
  void ShowAgain();
  bool IsHiddenFromView() const { return mUnshown; }
  void Pause();
  void Resume();
  bool IsPaused() const { return mPaused; }
  void EnableAudio();
  void DisableAudio();
  bool IsAudioEnabled() const { return mAudioEnabled; }
  void SetVolume(int64_t percent);
  int64_t VolumePercent() const { return mVolPercent; }
  void StepOne();
  void SetFrame(int64_t frame);
  int64_t CurrentFrame() const;
  int64_t FrameCount() const;
  void RefreshTimer();
  int64_t Width() const { return mWidth; }
  int64_t Height() const { return mHeight; }
  bool IsBackground() const { return mIsBg; }
  double Fps() const { return mFps; }
  bool Capped() const { return mCapped; }
  void SetTimerPeriod();
  // The current frame dimmed to opacity (0..1) as a picture; nil when baking is off.
  std::shared_ptr<fw::Picture> BakeOpacityFrame(double opacity);

  // The one picture the frames are written into, for the player's life.
  std::shared_ptr<MyPicture> WorkingPicture() const { return mPic; }

  std::shared_ptr<MyPicture> currentPic;
  bool wasAudioEnabledBeforeStop = false;
  double HiddenSinceUs = 0;

  // ---- the rules, for tests
  struct Rates {
    double fps;
    int64_t basePeriodMs, catchupMs, holdMs;
  };
  static Rates RatesFor(double reportedFps);
  // The chroma key: strong magenta pixels become fully transparent.
  static void ChromaKey(uint8_t* bgra, size_t bytes);
  // Alpha bytes of straight BGRA scaled to opacity; the first half-transparent pixel of
  // the top row in probeX (-1 none) and its alpha in probeAlpha.
  static void ScaleAlpha(uint8_t* bgra, size_t bytes, int64_t width, double opacity, int64_t& probeX,
                         int64_t& probeAlpha);
  // The one-time read-back check: got is the read transparency (255 - alpha), -1 unreadable.
  static bool BakeCheckPasses(int64_t got, int64_t probeAlpha);
  static int64_t& BakeAlphaState();  // 0 unchecked, 1 checked, -1 off
  // The wall clock in microseconds; tests set their own.
  static std::function<double()>& Clock();
  // The cache file's name for a video file: name "_" length ".m4a", "/", "\" and ":" as "_".
  static std::string AudioCacheName(const std::string& videoName, int64_t length);
  // Writes the video's audio track to target through a temporary file renamed on success,
  // so a failed or killed extraction leaves no cache file; 0 or the failure's code. Safe
  // on a worker thread (it logs nothing).
  static int64_t ExtractAudioCache(const std::string& videoPath, const fw::FolderItem& target);
  // The video's audio track cached in target: a cache hit is returned at once. Otherwise,
  // with extract, the track is written there on a worker and written runs on the loop with
  // target, or with nil when it could not be written (always later, never inside this call).
  static fw::FolderItem AudioCacheFor(const std::string& videoPath, const fw::FolderItem& target, bool extract,
                                      std::function<void(const fw::FolderItem&)> written = {});

protected:
  // The stream, overridable for tests: 0 a frame, 1 end, 2 none yet, else a failure.
  virtual int64_t StreamNext(int64_t& timestampMs);
  virtual void StreamSeek(int64_t positionMs);
  virtual int64_t AudioClockMs();
  bool Open(const std::string& path);
  // Sets the stream's figures as an open would (tests).
  void InitWith(int64_t width, int64_t height, double durationS, double fps, bool background, const std::string& name);

  bool PullFrameClockSynced();
  bool PullFrameAudioSynced(int64_t audioMs);
  bool Shown();
  void FireLastFrame();
  void LastFrameWhenStopped();
  // stepped: a frame a script asked for, which a loop may repeat, rather than the clock's.
  void Repaint(bool stepped = false);
  void StartAudioPlayback();
  void StopAudioPlayback();

  Room mRoom;
  void* mHandle = nullptr;
  std::string mFilePath, mName;
  bool mIsBg = true, mIsChromaKey = false, mPaused = false, mUnshown = false;
  int64_t mWidth = 0, mHeight = 0, mPixelSize = 0;
  double mFps = 0, mDurationSec = 0;
  std::vector<uint8_t> mFrameBuf, mDimBuf;
  std::shared_ptr<MyPicture> mPic;
  int64_t mPostSeekEOS = 0;
  bool mLastFramePending = false, mLastFrameOnStopSent = false;
  int64_t mLastTsMs = 0, mBasePeriodMs = 0, mCatchupMs = 0, mHoldMs = 0;
  double mClockStartUs = 0, mClockLastTickUs = 0;
  bool mCapped = false;
  bool mAudioEnabled = false, mAudioPending = false;
  int64_t mAudioRequest = 0;  // the extraction whose end may still start the sound
  fw::FolderItem mAudioFile;
  LinuxGStreamer::Player mAudioPlayerLx;
  int64_t mVolPercent = 100;
};
