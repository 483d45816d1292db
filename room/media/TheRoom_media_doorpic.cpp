// A spot picture file now on disk becomes the image of every picture record of its name:
// a video goes to a spot video player, an animated picture to a frame player, a still
// one is keyed for the record's transparency.
#include <algorithm>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/base/String.h"
#include "platform/draw/Picture.h"
#include "platform/files/BinaryStream.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"
#include "room/media/RoomMediaHooks.h"
#include "room/model/DoorInfo.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"

namespace {

// Reads just the leading bytes of the file, enough for the signature tests below without loading a
// whole video or picture.
std::string Head(const fw::FolderItem& file, int64_t count) { return MediaFolders::FileBytes(file, count); }

// The length is tested first because compare with offset 8 throws on a string shorter than that.
// Bytes 4 to 7 hold the RIFF size, which differs from file to file, so they are skipped.
bool IsWebP(const std::string& head) {
  return head.size() >= 12 && head.compare(0, 4, "RIFF") == 0 && head.compare(8, 4, "WEBP") == 0;
}

}  // namespace

// Judges by content and not by the file's extension. A missing file, a folder or a file under 12
// bytes is no video.
bool TheRoom::IsVideoFile(const fw::FolderItem& file) {
  if (!file || !file.Exists() || file.IsFolder()) return false;
  const std::string h = Head(file, 12);
  if (h.size() < 12) return false;
  if (h.compare(0, 4, "\x1a\x45\xdf\xa3") == 0) return true;
  // In this container the first four bytes are the length of the first box, so its type starts at
  // offset 4.
  return fw::String::Equals(h.substr(4, 4), "ftyp");
}

// When DecodeOffLoop answers true, a decode of this file is pending and no record is touched yet.
// HandOnDecodedPicture calls this method again once the pixels are there. On that second pass
// DecodeOffLoop answers false, since the key is the one taken, and LoadRoomPicture returns the
// finished picture instead of decoding again.
void TheRoom::LoadDoorPic(const fw::FolderItem& file, bool repaint) {
  if (!file || DecodeOffLoop(file)) return;
  const std::string name = file.Name();
  Globals::StallMark("LoadDoorPic " + name + " in");
  auto& hooks = RoomMediaHooks::Current();
  for (size_t i = 0; i < PICTURES.size(); ++i) {
    auto record = PICTURES[i];
    if (!record || !fw::String::Equals(record->name, name)) continue;
    // Set even if the file turns out to be missing or broken. DoorPicFailed reports a failure only
    // for a record that has this path, is marked loaded and has no image.
    record->f = file.NativePath();
    // The loop walks a copy, so a hook or a redraw that changes door cannot invalidate the
    // iteration.
    const auto spots = door;
    for (const auto& spot : spots) {
      if (!spot) continue;
      auto st = spot->getStateInfo();
      if (!st || st->picId != record->id) continue;
      // The first spot showing the record does the loading; later spots find loaded set and go
      // straight to the redraw. A record that no spot's state refers to is not decoded here.
      if (file.Exists() && !record->loaded) {
        // A video that cannot be attached falls through to the still picture path, which then
        // marks the record loaded whatever the outcome.
        const bool video = IsVideoFile(file) && AttachVideoSpot(record, file);
        if (!video) {
          // Set before the decode, so that a picture that fails is not tried again for each
          // further spot.
          record->loaded = true;
          auto picture = LoadRoomPicture(file, false);
          record->image = picture ? picture->RBPicture() : nullptr;
          record->InvalidateAlpha();
          // A failure ends the whole call: no further spot or record is visited and nothing more
          // is repainted. Past this point picture is known to be set, because the image can only
          // have come from it.
          if (!record->image || record->image->Width() == 0) {
            Globals::StallMark("LoadDoorPic " + name + " out");
            return;
          }
          if ((spot->flags & 32) != 0) record->hasAlpha = true;
          // The codec reads the animation flag from the container's header, which sits ahead
          // of any colour profile, however long.
          const std::string head = Head(file, 256);
          // The order of these tests matters: an animated WebP must be caught before the still
          // WebP test, which its header would pass too, and colour keying is left for what none of
          // them claims.
          if (WebPCodec::IsAnimated(head)) {
            // Players go by name, so a second record of the same name starts none. Without a
            // player the still image set above stays in place.
            if (!webpAnimationExists(record->name) && hooks.MakeWebPAnimation) {
              record->hasAlpha = true;
              std::shared_ptr<MyPicture> frame0;
              int64_t delay0 = 100, remaining = 0, width = 0, height = 0;
              std::function<std::shared_ptr<MediaPlayer>(const std::shared_ptr<MediaPlayer>&)> makeReader;
              // Three ways are tried in turn: frame 0 from the cache, frame 0 decoded alone, then
              // every frame decoded at once. A way that yields frame 0 is final, even if no player
              // can be made from it.
              if (hooks.WebPCacheLoadFrame0Only &&
                  hooks.WebPCacheLoadFrame0Only(file, frame0, delay0, remaining, makeReader) && frame0) {
                // Frame 0 from the cache now, the other records read in steps.
                if (auto player = hooks.MakeWebPAnimation(*this, {frame0}, {delay0}, picture, record->name)) {
                  doorWebPAnimations.push_back(player);
                  // The reader is built from the player, so the player has to exist first. With no
                  // frames remaining, none is needed.
                  if (remaining > 0 && makeReader)
                    if (auto reader = makeReader(player)) doorWebPCacheReaders.push_back(reader);
                  Globals::DebugLogCat(Globals::WEB,
                                       "[webp] animated spot '" + record->name + "' from cache: frame 0 sync + " +
                                           std::to_string(remaining) + " async",
                                       fw::Color::RGB(0, 0xCC, 0));
                }
              } else if (hooks.DecodeAnimatedFirstFrame &&
                         (frame0 = hooks.DecodeAnimatedFirstFrame(file, delay0, width, height))) {
                // Frame 0 decoded alone; the rest decoded in steps while it plays.
                if (auto player = hooks.MakeWebPAnimation(*this, {frame0}, {delay0}, picture, record->name)) {
                  doorWebPAnimations.push_back(player);
                  if (hooks.MakeWebPBgDecoder)
                    if (auto decoder = hooks.MakeWebPBgDecoder(player, file, 1, width, height))
                      doorWebPDecoders.push_back(decoder);
                  Globals::DebugLogCat(Globals::WEB,
                                       "[webp] animated spot '" + record->name + "': sync frame 0 (" +
                                           std::to_string(width) + "x" + std::to_string(height) +
                                           "), async decode started for rest",
                                       fw::Color::RGB(0, 0x88, 0));
                }
              } else {
                // This last way holds the loop until all frames are decoded. The result is then
                // offered to the cache, but only if a player was made.
                std::vector<int64_t> delays;
                int64_t loops = 0;
                auto frames = WebPCodec::DecodeAnimatedFile(file, delays, loops);
                if (!frames.empty()) {
                  if (auto player = hooks.MakeWebPAnimation(*this, frames, delays, picture, record->name)) {
                    doorWebPAnimations.push_back(player);
                    if (hooks.WebPCacheSave)
                      hooks.WebPCacheSave(file, frames, delays, frames.front()->Width, frames.front()->Height, loops);
                    Globals::DebugLogCat(Globals::WEB,
                                         "[webp] animated spot '" + record->name +
                                             "': frame0 sync path failed, fell back to full sync " +
                                             std::to_string(frames.size()) + " frames",
                                         fw::Color::RGB(0xCC, 0x88, 0));
                  }
                }
              }
            }
          } else if (picture->isAnimated()) {
            if (!gifAnimationExists(record->name) && hooks.MakeGifAnimation)
              if (auto player = hooks.MakeGifAnimation(*this, picture, record->name)) doorAnimations.push_back(player);
          } else if (IsWebP(head)) {
            record->hasAlpha = true;
          } else if (!picture->HasTransparency()) {
            // The room's transparency becomes the picture's colour key, which only a GDI+
            // drawing path honours: the picture is drawn with every colour it has.
            const int64_t t = record->transparency;
            // Values 1 to 255 pick a palette colour, so 5 keys out palette entry 5. Zero takes the
            // bottom left pixel: in a picture 100 high, that is the one at (0, 99). Any other
            // value leaves the picture unkeyed.
            std::shared_ptr<MyPicture> keyed;
            if (t >= 1 && t <= 255) keyed = picture->maketransparency(picture->GetPaletteIndexColor(t).get(), 8);
            else if (t == 0) keyed = picture->maketransparency(picture->Pixel(0, picture->Height - 1).get(), 12);
            // The image is replaced a second time, so whatever was worked out about its alpha has
            // to be invalidated again.
            if (keyed) {
              record->image = keyed->RBPicture();
              record->InvalidateAlpha();
            }
          }
        }
      }
      // Runs for each spot showing the record, also when an earlier call had loaded it.
      if (repaint) spot->PictureDrawprep(record, false);
    }
    if (repaint) PAINTROOMAtMostOncePerPeriod();
  }
  Globals::StallMark("LoadDoorPic " + name + " out");
}

// True tells the caller to leave the still decode out; false sends the file down that path. The
// record's own fields are written only once a first frame exists, so a failed attempt leaves them
// as they were.
bool TheRoom::AttachVideoSpot(const std::shared_ptr<PictureInfo>& record, const fw::FolderItem& file) {
  auto& hooks = RoomMediaHooks::Current();
  if (!hooks.VideoBridgeAvailable || !hooks.VideoBridgeAvailable() || !hooks.MakeVideoPlayer) {
    Globals::DebugLogCat(Globals::WEB, "[VideoSpot] '" + record->name + "' is video but Reelhost unavailable",
                         fw::Color::RGB(255, 140, 0));
    return false;
  }
  if (videoSpotPlayerExists(record->name)) return true;
  const double t0 = fw::Microseconds();
  auto player = hooks.MakeVideoPlayer(file.NativePath(), *this, false, record->name);
  if (!player || !player->IsValid()) {
    // A hook that is not installed logs as 0, so a 0 here does not prove that no error was
    // reported.
    const int32_t err = hooks.MFGetLastError ? hooks.MFGetLastError() : 0;
    const int32_t hr = hooks.MFGetLastHR ? hooks.MFGetLastHR() : 0;
    Globals::DebugLogCat(Globals::WEB,
                         "[VideoSpot] door-mode player failed for: " + file.Name() + " mfErr=" + std::to_string(err) +
                             " mfHR=" + std::to_string(hr),
                         fw::Color::RGB(204, 0, 0));
    return false;
  }
  const int64_t w = player->Width(), h = player->Height();
  if (w <= 0 || h <= 0) {
    Globals::DebugLogCat(Globals::WEB, "[VideoSpot] the video has no size: " + file.Name(), fw::Color::RGB(204, 0, 0));
    return false;
  }
  player->SetTargetPicInfo(record);
  const double t1 = fw::Microseconds();
  // The frame is pulled at once so that the record has an image before it is marked loaded.
  player->TryPullFrameNow();
  if (!player->currentPic) {
    Globals::DebugLogCat(Globals::WEB, "[VideoSpot] first frame decode failed for: " + file.Name(),
                         fw::Color::RGB(204, 0, 0));
    return false;
  }
  record->image = player->currentPic->RBPicture();
  record->loaded = true;
  record->hasAlpha = true;
  record->InvalidateAlpha();
  // Only a player that passed every check is kept; on the failing paths above, this method's own
  // reference simply ends.
  doorVideoPlayers.push_back(player);
  const double t2 = fw::Microseconds();
  // Rounds to the nearest millisecond: 12600 microseconds give 13. Each figure is rounded by
  // itself, so the parts may not add up: 1400 and 1400 log as 1 and 1, their total as 3.
  auto ms = [](double us) { return std::to_string(int64_t(us / 1000 + 0.5)); };
  Globals::DebugLogCat(Globals::WEB,
                       "[VideoSpot] attached: " + record->name + " (" + std::to_string(w) + "x" + std::to_string(h) +
                           ") in " + ms(t2 - t0) + " ms: open " + ms(t1 - t0) + " + first frame " + ms(t2 - t1),
                       fw::Color::RGB(0, 136, 0));
  return true;
}
