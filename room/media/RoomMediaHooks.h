#pragma once
// What room media needs of the layers above the room: the main window's transfer queue,
// its fit and scroll bars, the tab icon, the bookmarks' favicon cache, the animation
// players and WebP cache, the video bridge and the audio layer. Each is installed at
// start-up by the layer that owns it; left empty a hook does nothing and answers "no"
// (none, false, 0), and never throws.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/FolderItem.h"
#include "room/media/MediaPlayer.h"

class HTTPFileManager;
class MyPicture;
class TheRoom;

struct RoomMediaHooks {
  // ---- main window
  std::function<HTTPFileManager*()> FileDownloader;  // the one media transfer queue
  std::function<void(float zoom, bool snap)> ZoomToFit;
  std::function<void(TheRoom&)> ApplyRoomFit;
  std::function<void(int64_t x, int64_t y)> SetScroll;  // the shown room's scroll bars
  std::function<void(TheRoom&)> ForceRefreshTabIcon;
  std::function<void(TheRoom&)> UpdateEnvironment;     // repaints the shown room

  // ---- bookmarks
  std::function<void(const fw::FolderItem& file, const std::string& host, int64_t port)> CacheBookmarkFavicon;

  // ---- animation players (a player is made only where the hook gives one)
  std::function<std::shared_ptr<MediaPlayer>(TheRoom&, const std::shared_ptr<MyPicture>& picture,
                                             const std::string& name)>
      MakeGifAnimation;
  std::function<std::shared_ptr<MediaPlayer>(TheRoom&, const std::vector<std::shared_ptr<MyPicture>>& frames,
                                             const std::vector<int64_t>& delays,
                                             const std::shared_ptr<MyPicture>& target, const std::string& name)>
      MakeWebPAnimation;
  // The first frame of an animated WebP with its delay and canvas size; none when it fails.
  std::function<std::shared_ptr<MyPicture>(const fw::FolderItem& file, int64_t& delay, int64_t& width,
                                           int64_t& height)>
      DecodeAnimatedFirstFrame;
  std::function<std::shared_ptr<MediaPlayer>(const std::shared_ptr<MediaPlayer>& player, const fw::FolderItem& file,
                                             int64_t skip, int64_t width, int64_t height)>
      MakeWebPBgDecoder;
  // The decoded-animation cache: frame 0 and a reader of the rest, or false on a miss.
  std::function<bool(const fw::FolderItem& file, std::shared_ptr<MyPicture>& frame0, int64_t& delay0,
                     int64_t& remaining, std::function<std::shared_ptr<MediaPlayer>(
                                             const std::shared_ptr<MediaPlayer>& player)>& makeReader)>
      WebPCacheLoadFrame0Only;
  std::function<void(const fw::FolderItem& file, const std::vector<std::shared_ptr<MyPicture>>& frames,
                     const std::vector<int64_t>& delays, int64_t width, int64_t height, int64_t loops)>
      WebPCacheSave;

  // ---- video bridge
  std::function<bool()> VideoBridgeAvailable;
  std::function<int32_t()> MFGetLastError;
  std::function<int32_t()> MFGetLastHR;
  // background: the background mode; spotName: the spot picture a spot-mode player shows.
  std::function<std::shared_ptr<MediaPlayer>(const std::string& nativePath, TheRoom&, bool background,
                                             const std::string& spotName)>
      MakeVideoPlayer;
  std::function<fw::FolderItem(const fw::FolderItem& video, const std::string& serverMedia, bool extract)>
      AudioCacheFor;

  // ---- audio layer
  std::function<int64_t()> appVolume;  // the checked step of the sound volume menu, 0..10
  std::function<void(const fw::FolderItem& file, int64_t volume, const std::string& format, bool loop)> play;
  std::function<void(const fw::FolderItem& file, int64_t volume, bool loop)> midiplay;
  std::function<void(const std::string& address, int64_t volume)> streamplay;
  std::function<void()> stop;      // the room's sound and stream
  std::function<void()> midistop;  // its music

  // ---- script host: the downloader of the server's default room scripts (its answers
  //      run as the room's cached script) and the tagging of one request's answer
  std::function<std::shared_ptr<HTTPFileManager>(TheRoom&)> MakeDefaultScriptLoader;
  std::function<void(TheRoom&, HTTPFileManager& loader, int64_t spot, int64_t visit)> QueueDefaultScript;

  static RoomMediaHooks& Current() {
    static RoomMediaHooks hooks;
    return hooks;
  }
};

namespace RoomMedia {
// While set, a sound that arrives over HTTP is stored without being played.
inline bool soundstopped = false;
}
