/*
 * Fills the hook tables that the media code and the room model call through, so that their callers
 * reach the animation players, the WebP codec and cache and the picture loading without naming
 * them. The model hooks receive a TheRoomModel and cast it to TheRoom; a model of another type is
 * passed over without an error. Installing again replaces the same entries.
 */
#include "room/media/RoomMediaInstall.h"

#include <algorithm>

#include "graphics/MyPicture.h"
#include "graphics/WebPCache.h"
#include "graphics/WebPCodec.h"
#include "room/TheRoom.h"
#include "room/media/RoomAnimationPlayers.h"
#include "room/media/RoomMediaHooks.h"
#include "room/model/RoomModelHooks.h"

void InstallRoomMedia() {
  // Animated GIF and WebP backgrounds and spot pictures play.
  RoomMediaHooks::Current().MakeGifAnimation = RoomAnimationPlayers::Make;
  RoomMediaHooks::Current().MakeWebPAnimation = RoomAnimationPlayers::MakeWebP;
  // A big animated WebP shows frame 0 at once, decodes or reads the rest in steps and is
  // cached for the next visit.
  RoomMediaHooks::Current().DecodeAnimatedFirstFrame = WebPCodec::DecodeAnimatedFirstFrame;
  RoomMediaHooks::Current().MakeWebPBgDecoder = RoomAnimationPlayers::MakeWebPBgDecoder;
  RoomMediaHooks::Current().WebPCacheLoadFrame0Only = RoomAnimationPlayers::LoadFromCache;
  RoomMediaHooks::Current().WebPCacheSave = WebPCache::Save;
  auto& h = RoomModelHooks::Current();
  h.LoadDoorPic = [](TheRoomModel& model, const std::string& path, bool repaint) {
    if (auto* room = dynamic_cast<TheRoom*>(&model); room && !path.empty()) room->LoadDoorPic(fw::FolderItem(path), repaint);
  };
  h.RequestPicture = [](TheRoomModel& model, const std::string& name, bool background, const std::string& address) {
    if (auto* room = dynamic_cast<TheRoom*>(&model)) room->RequestPicture(name, background, address);
  };
  h.RemoveAnimationsShowing = [](TheRoomModel& model, const std::shared_ptr<fw::Picture>& picture) {
    auto* room = dynamic_cast<TheRoom*>(&model);
    if (!room || !picture) return;
    // Matches by the identity of the native picture, not by name or pixels: RecordPicture()
    // decides when it gives one, otherwise the frame now shown. A player without a current frame
    // never matches and stays listed.
    auto shows = [&](const std::shared_ptr<MediaPlayer>& p) {
      if (!p || !p->currentPic) return false;
      const fw::Picture* held = p->RecordPicture();
      if ((held ? held : p->currentPic->mNativePic.get()) != picture.get()) return false;
      p->RequestPause();
      // erase_if drops the list's reference alone, so a player still held elsewhere must be paused
      // and cut off from the room first.
      p->parentroom = nullptr;
      return true;
    };
    std::erase_if(room->doorAnimations, shows);
    std::erase_if(room->doorWebPAnimations, shows);
  };
}
