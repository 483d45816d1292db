/*
 * Wraps a VideoBGPlayer as one of the room's MediaPlayers, supplies the room facts it asks for
 * through callbacks, and names the files that cache its sound. Make ties three objects together:
 * the video, the room side and the wrapper, which holds the other two. Install puts Make and the
 * sound cache behind the RoomMediaHooks, and BackgroundVideoFrame hands the video's current
 * picture to painting.
 */
#include "room/media/RoomVideoPlayers.h"

#include "core/Globals.h"
#include "graphics/AnimationRoom.h"
#include "graphics/MyPicture.h"
#include "graphics/VideoBGPlayer.h"
#include "graphics/libmf.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"
#include "room/media/RoomAnimationPlayers.h"
#include "room/media/RoomMediaHooks.h"
#include "room/paint/PaintHooks.h"

namespace {

// Forwards to the video without checking it, except in the destructor, so video_ must be set for
// as long as the wrapper is used.
class VideoMediaPlayer : public MediaPlayer {
public:
  VideoMediaPlayer(std::shared_ptr<AnimationRoom> side, std::shared_ptr<VideoBGPlayer> video)
      : side_(std::move(side)), video_(std::move(video)) {}
  // The video may have other owners, so its timer is switched off here instead of relying on its
  // own destruction.
  ~VideoMediaPlayer() override {
    if (video_) video_->SetRunMode(fw::Timer::Mode::Off);
  }
  void RequestPause() override { StopTimer(); }
  void HideFromView() override { video_->HideFromView(); }
  void ShowAgain() override { video_->ShowAgain(); }
  bool IsHiddenPaused() const override { return video_->IsHiddenFromView(); }
  void SetTimerRunning(bool running) override {
    video_->SetRunMode(running ? fw::Timer::Mode::Multiple : fw::Timer::Mode::Off);
  }
  void RefreshTimer() override { video_->RefreshTimer(); }
  bool IsValid() const override { return video_->IsValid(); }
  int64_t Width() const override { return video_->Width(); }
  int64_t Height() const override { return video_->Height(); }
  bool TryPullFrameNow() override {
    const bool ok = video_->TryPullFrameNow();
    // The base class's currentPic is a second reference to the video's picture and is refreshed
    // here, whether or not the pull succeeded; callers that read player->currentPic must pull
    // first.
    currentPic = video_->currentPic;
    return ok;
  }
  void SetTargetPicInfo(const std::shared_ptr<PictureInfo>& record) override { target_ = record; }
  std::shared_ptr<PictureInfo> TargetPicInfo() const override { return target_; }
  void DisableAudio() override { video_->DisableAudio(); }
  void StopTimer() override { video_->SetRunMode(fw::Timer::Mode::Off); }

  // Held for its lifetime: Make's callbacks watch this object through a weak pointer to learn
  // whether the room may still be touched.
  std::shared_ptr<AnimationRoom> side_;
  std::shared_ptr<VideoBGPlayer> video_;
  std::shared_ptr<PictureInfo> target_;
};

}  // namespace

std::shared_ptr<MediaPlayer> RoomVideoPlayers::Make(const std::string& nativePath, TheRoom& room, bool background,
                                                    const std::string& spotName) {
  // The room side lives with the room's media player; once the room lets go of it the
  // video sees no room any more.
  auto holder = std::make_shared<std::weak_ptr<AnimationRoom>>();
  // The callbacks keep a raw room pointer, so each must test the holder before using it. The
  // holder is filled after the video is made, because the side needs the video's working picture;
  // until then the callbacks answer 0 or no file.
  TheRoom* roomPtr = &room;
  VideoBGPlayer::Room links;
  links.spotVideoCount = [holder, roomPtr]() -> int64_t {
    return holder->expired() ? 0 : int64_t(roomPtr->doorVideoPlayers.size());
  };
  links.audioCacheFile = [holder, roomPtr, nativePath]() -> fw::FolderItem {
    if (holder->expired()) return {};
    // The path is captured by value, but serverMedia is read at the time of the call, so a changed
    // server gives a different folder.
    return AudioCacheFile(fw::FolderItem(nativePath), roomPtr->serverMedia);
  };
  auto video = VideoBGPlayer::New(nativePath, links, background, spotName);
  auto pic = video->WorkingPicture();
  auto side = RoomAnimationPlayers::SideFor(room, pic ? pic->mNativePic : nullptr);
  *holder = side;
  video->SetRoomSide(side);
  auto player = std::make_shared<VideoMediaPlayer>(side, video);
  // The empty name marks the background, as it does for the GIF and WebP players.
  player->name = background ? std::string() : spotName;
  player->parentroom = &room;
  return player;
}

std::shared_ptr<VideoBGPlayer> RoomVideoPlayers::VideoOf(const std::shared_ptr<MediaPlayer>& player) {
  auto* video = dynamic_cast<VideoMediaPlayer*>(player.get());
  return video ? video->video_ : nullptr;
}

fw::FolderItem RoomVideoPlayers::AudioCacheFile(const fw::FolderItem& video, const std::string& serverMedia) {
  if (!video || !video.Exists()) return {};
  const std::string server = serverMedia.empty() ? "_unknown_" : serverMedia;
  // The server name becomes a folder name, so one that is not a single path component gives no
  // cache file.
  if (!MediaFolders::IsOneComponent(server)) return {};
  fw::FolderItem folder = MediaFolders::Root(true);
  if (!folder) return {};
  folder = MediaFolders::Sub(folder, server, true);
  if (!folder) return {};
  folder = MediaFolders::Sub(folder, "VideoAudioCache", true);
  if (!folder) return {};
  // The name is built from the video's name and length, so a file replaced under the same name by
  // one of another length gets another cache entry.
  return folder.Child(VideoBGPlayer::AudioCacheName(video.Name(), video.Length()));
}

fw::FolderItem RoomVideoPlayers::AudioCacheFor(const fw::FolderItem& video, const std::string& serverMedia,
                                               bool extract) {
  // A missing video passes an empty path together with a nil cache file.
  return VideoBGPlayer::AudioCacheFor(video ? video.NativePath() : std::string(), AudioCacheFile(video, serverMedia),
                                      extract);
}

void RoomVideoPlayers::Install() {
  auto& h = RoomMediaHooks::Current();
  h.VideoBridgeAvailable = [] { return libmf::IsAvailable(); };
  h.MFGetLastError = [] { return int32_t(libmf::MFGetLastError()); };
  h.MFGetLastHR = [] { return int32_t(libmf::MFGetLastHR()); };
  h.MakeVideoPlayer = Make;
  h.AudioCacheFor = AudioCacheFor;
}

std::shared_ptr<fw::Picture> PaintHooks::BackgroundVideoFrame(TheRoom& room) {
  // A video with no frame yet leaves the background to the animation or the still picture.
  const auto video = RoomVideoPlayers::VideoOf(room.videoBGPlayer);
  if (!video || !video->currentPic) return nullptr;
  return video->currentPic->mNativePic;
}
