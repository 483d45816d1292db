// The room's background picture: a video, an animated WebP or GIF, or a still picture
// becomes CurrentBG; the room's scripts hear "ROOMREADY" and a zoom, fit or scroll that
// waited for the background is applied.
#include "core/Globals.h"
#include "core/PerfLog.h"
#include "graphics/GdiPlus.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/files/BinaryStream.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/media/RoomMediaHooks.h"
#include "room/model/RoomModelHooks.h"

namespace {

// Without the hook a room counts as not shown, so zoom, fit and scroll are stored on the room
// instead of being sent to the window.
bool Shown(const TheRoom& room) {
  auto& shown = RoomModelHooks::Current().IsShownRoom;
  return shown && shown(room);
}

// Gives the background its own premultiplied 32-bit copy, so that drawing into CurrentBG leaves
// the source picture or frame as it was.
std::shared_ptr<PicturePlus> CopyOf(const std::shared_ptr<MyPicture>& picture) {
  return std::make_shared<PicturePlus>(picture->MakeCopy(1.0f, GdiPlus::Format32bppPARGB));
}

// A picture decoded off the loop for the background alone is taken as it is: nobody else
// holds it, and copying a large one would hold the loop as long as decoding it.
std::shared_ptr<PicturePlus> OwnOrCopyOf(const TheRoom& room, const std::shared_ptr<MyPicture>& picture) {
  if (room.mOffLoopTaken && room.mOffLoopTaken->second == picture) return std::make_shared<PicturePlus>(picture);
  return CopyOf(picture);
}


}  // namespace

// The result tells whether the room was repainted here, not whether loading worked: a still
// picture or animation loaded from the cache also returns false.
bool TheRoom::LoadBackgroundPic(std::shared_ptr<MyPicture> picture, bool fromNetwork, const fw::FolderItem& file) {
  // A video is settled by the file alone, before picture is looked at, so picture may be null for
  // one.
  if (file && file.Exists() && IsVideoFile(file)) return AttachVideoBG(file);
  // Comes before the picture check, so even a call with no usable picture ends the running video,
  // while CurrentBG stays.
  videoBGPlayer.reset();
  if (!picture || picture->Width == 0 || picture->Height == 0) return false;
  // Taken before CurrentBG is replaced, for the size comparison that decides on a new fit; with no
  // background yet the old size is 0x0.
  const int64_t oldW = CurrentBG ? CurrentBG->Width() : 0, oldH = CurrentBG ? CurrentBG->Height() : 0;
  auto& hooks = RoomMediaHooks::Current();
  // Only the header is read to tell an animated WebP; a still picture is never read again.
  const bool animatedWebP = file && file.Exists() && WebPCodec::IsAnimatedFile(file);
  // Three ways in falling order of preference: frame 0 from the cache, frame 0 decoded from the
  // file, then the whole file decoded at once. Each sets CurrentBG before making the player, since
  // the player shows its frames in CurrentBG's picture.
  if (animatedWebP) {
    std::shared_ptr<MyPicture> frame0;
    int64_t delay0 = 100, remaining = 0, width = 0, height = 0;
    std::function<std::shared_ptr<MediaPlayer>(const std::shared_ptr<MediaPlayer>&)> makeReader;
    backgroundAnimation.reset();
    if (hooks.WebPCacheLoadFrame0Only && hooks.WebPCacheLoadFrame0Only(file, frame0, delay0, remaining, makeReader) &&
        frame0) {
      CurrentBG = CopyOf(frame0);
      backgroundWebPAnimation = hooks.MakeWebPAnimation ? hooks.MakeWebPAnimation(*this, {frame0}, {delay0},
                                                                                    CurrentBG->AsMyPicture(), "")
                                                        : nullptr;
      // A reader is made only when frames are left to feed and a player exists to take them. The
      // decoder is dropped first, so that two sources do not feed one animation.
      if (remaining > 0 && makeReader && backgroundWebPAnimation) {
        backgroundWebPDecoder.reset();
        mWebPCacheReader = makeReader(backgroundWebPAnimation);
      }
      Globals::DebugLogCat(Globals::WEB,
                           "[webp] animated BG from cache: frame 0 sync + " + std::to_string(remaining) + " async, " +
                               std::to_string(frame0->Width) + "x" + std::to_string(frame0->Height),
                           fw::Color::RGB(0, 204, 0));
    } else if (hooks.DecodeAnimatedFirstFrame &&
               (frame0 = hooks.DecodeAnimatedFirstFrame(file, delay0, width, height))) {
      CurrentBG = CopyOf(frame0);
      backgroundWebPAnimation = hooks.MakeWebPAnimation ? hooks.MakeWebPAnimation(*this, {frame0}, {delay0},
                                                                                    CurrentBG->AsMyPicture(), "")
                                                        : nullptr;
      // The 1 is the number of frames to skip: the player was already given frame 0.
      if (backgroundWebPAnimation && hooks.MakeWebPBgDecoder)
        backgroundWebPDecoder = hooks.MakeWebPBgDecoder(backgroundWebPAnimation, file, 1, width, height);
      Globals::DebugLogCat(Globals::WEB,
                           "[webp] animated BG: sync frame 0 done (" + std::to_string(width) + "x" +
                               std::to_string(height) + "), async decode started for rest",
                           fw::Color::RGB(0, 136, 0));
    } else {
      std::vector<int64_t> delays;
      int64_t loops = 0;
      // Past the byte cap of a picture read whole the file gives no frames, as one that
      // cannot be read: the still picture stands.
      auto frames = WebPCodec::DecodeAnimated(WebPCodec::ReadFileCapped(file), delays, loops);
      // The still picture goes in first and remains the background when no frames come back.
      CurrentBG = CopyOf(picture);
      backgroundWebPAnimation.reset();
      if (!frames.empty()) {
        if (hooks.MakeWebPAnimation)
          backgroundWebPAnimation = hooks.MakeWebPAnimation(*this, frames, delays, CurrentBG->AsMyPicture(), "");
        // Without a player the first frame stands as a still background.
        if (!backgroundWebPAnimation) CurrentBG = CopyOf(frames.front());
        // Storing the frames lets a later load of this file take the cache route above.
        if (hooks.WebPCacheSave)
          hooks.WebPCacheSave(file, frames, delays, frames.front()->Width, frames.front()->Height, loops);
        Globals::DebugLogCat(Globals::WEB,
                             "[webp] animated BG: frame0 sync path failed, fell back to full sync: " +
                                 std::to_string(frames.size()) + " frames",
                             fw::Color::RGB(204, 136, 0));
      }
    }
  } else if (picture->isAnimated() && hooks.MakeGifAnimation) {
    backgroundWebPAnimation.reset();
    backgroundAnimation = hooks.MakeGifAnimation(*this, picture, "");
    // The GIF player's current frame is preferred; the picture itself serves when there is no
    // player or it has no frame yet.
    CurrentBG = CopyOf(backgroundAnimation && backgroundAnimation->currentPic ? backgroundAnimation->currentPic : picture);
  } else {
    backgroundAnimation.reset();
    backgroundWebPAnimation.reset();
    CurrentBG = OwnOrCopyOf(*this, picture);
  }
  mBgLoadedFor = ROOMINFObgfullname;
  // CurrentBG has changed, so the buffers are reset before scripts or painting can use them.
  resetBufferGraphics();
  auto& model = RoomModelHooks::Current();
  // The handlers run with the new background in place and before the pending zoom and scroll are
  // read, so a request one of them leaves pending is handled below in the same call.
  if (model.triggerHotspotEvents) model.triggerHotspotEvents(*this, "ROOMREADY");
  if (model.triggerCyborgEvent) model.triggerCyborgEvent(*this, "ROOMREADY");
  const bool shown = Shown(*this);
  bool zoomed = false;
  if (hasPendingZoom) {
    hasPendingZoom = false;
    zoomed = true;
    if (shown) {
      if (hooks.ZoomToFit) hooks.ZoomToFit(pendingZoom, false);
    } else {
      // A hidden room has no window to zoom, so the value is stored on the room; the graphics mode
      // is worked out after that, and the buffers are reset again.
      zoom = pendingZoom;
      GraphicsToggle = GraphicsToggleWanted();
      resetBufferGraphics();
    }
  }
  // Replacing 800x600 with another 800x600 and no pending zoom leaves the fit alone; a first
  // background or an applied zoom fits again. For a hidden room the fit is noted in needsRoomFit.
  if (CurrentBG->Width() != oldW || CurrentBG->Height() != oldH || zoomed) {
    if (shown) {
      if (hooks.ApplyRoomFit) hooks.ApplyRoomFit(*this);
    } else {
      needsRoomFit = true;
    }
  }
  // Scrolling comes last, so that the position is set after zoom and fit have been applied.
  if (hasPendingScroll) {
    hasPendingScroll = false;
    if (shown) {
      if (hooks.SetScroll) hooks.SetScroll(pendingScrollX, pendingScrollY);
    } else {
      savedScrollX = pendingScrollX;
      savedScrollY = pendingScrollY;
    }
  }
  PerfLog::RoomReady(this, fromNetwork ? "net" : "cache");
  if (!fromNetwork) return false;
  PAINTrects.resize(1);
  PAINTROOM();
  return true;
}

// Returns true once the video is attached and a repaint asked for. On failure it returns false
// with CurrentBG and the animations untouched.
bool TheRoom::AttachVideoBG(const fw::FolderItem& file) {
  auto& hooks = RoomMediaHooks::Current();
  if (!hooks.VideoBridgeAvailable || !hooks.VideoBridgeAvailable() || !hooks.MakeVideoPlayer) {
    Globals::DebugLogCat(Globals::WEB, "[VideoBG] file is video but Reelhost unavailable: " + file.Name(),
                         fw::Color::RGB(255, 140, 0));
    return false;
  }
  const int64_t oldW = CurrentBG ? CurrentBG->Width() : 0, oldH = CurrentBG ? CurrentBG->Height() : 0;
  // The old player is released before the new one opens, so a failed open leaves the room without
  // a video.
  videoBGPlayer.reset();
  const double t0 = fw::Microseconds();
  auto player = hooks.MakeVideoPlayer(file.NativePath(), *this, true, "");
  // Make hands back a player even for a video that did not open, so a non-null pointer is not
  // enough. The error codes are fetched right away, before other calls can replace them.
  if (!player || !player->IsValid()) {
    const int32_t err = hooks.MFGetLastError ? hooks.MFGetLastError() : 0;
    const int32_t hr = hooks.MFGetLastHR ? hooks.MFGetLastHR() : 0;
    Globals::DebugLogCat(Globals::WEB,
                         "[VideoBG] Reelhost_Open failed for: " + file.Name() + " mfErr=" + std::to_string(err) +
                             " mfHR=" + std::to_string(hr),
                         fw::Color::RGB(204, 0, 0));
    return false;
  }
  const double t1 = fw::Microseconds();
  // Pulled before the player is published on the room, so that currentPic may already hold a frame
  // for CurrentBG below.
  player->TryPullFrameNow();
  videoBGPlayer = player;
  // Rounds microseconds to the nearest millisecond: 1499 gives 1 and 1500 gives 2.
  auto ms = [](double us) { return std::to_string(int64_t(us / 1000 + 0.5)); };
  const double t2 = fw::Microseconds();
  Globals::DebugLogCat(Globals::WEB,
                       "[VideoBG] attached: " + file.Name() + " (" + std::to_string(player->Width()) + "x" +
                           std::to_string(player->Height()) + ") in " + ms(t2 - t0) + " ms: open " + ms(t1 - t0) +
                           " + first frame " + ms(fw::Microseconds() - t1),
                       fw::Color::RGB(0, 136, 0));
  // Dropped only now that the video has opened, so a video that fails leaves the earlier animation
  // playing.
  backgroundAnimation.reset();
  backgroundWebPAnimation.reset();
  // Wraps the player's own picture instead of copying it. With no frame yet the old background
  // stays, its size is unchanged and no new fit is asked for.
  if (player->currentPic) CurrentBG = std::make_shared<PicturePlus>(player->currentPic);
  resetBufferGraphics();
  if (CurrentBG && (CurrentBG->Width() != oldW || CurrentBG->Height() != oldH)) {
    if (Shown(*this)) {
      if (hooks.ApplyRoomFit) hooks.ApplyRoomFit(*this);
    } else {
      needsRoomFit = true;
    }
  }
  PerfLog::RoomReady(this, "video");
  mBgLoadedFor = ROOMINFObgfullname;
  PAINTROOM();
  return true;
}
