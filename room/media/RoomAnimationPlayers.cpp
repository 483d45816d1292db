/*
 * Joins the GIF and WebP animations of the graphics layer to a room. Each player made here pairs
 * an animation with a RoomAnimation, the side through which the animation finds its spots, shows
 * frames and asks for repaints; the room in turn steers the animation through the MediaPlayer
 * calls. Long WebP files can start on their first frames while a feeder, either a decoder or a
 * cache reader, adds the rest to the player. The player must therefore exist before its feeder.
 * Two paint hooks at the end let painting look up the room's videos and its current background
 * frame.
 */
#include "room/media/RoomAnimationPlayers.h"

#include "graphics/AnimationRoom.h"
#include "graphics/GifAnimation.h"
#include "graphics/WebPAnimation.h"
#include "graphics/WebPAsyncBgDecoder.h"
#include "graphics/WebPAsyncCacheReader.h"
#include "graphics/WebPCache.h"
#include "platform/files/BinaryStream.h"
#include "graphics/MyPicture.h"
#include "room/TheRoom.h"
#include "room/model/RoomModelHooks.h"
#include "room/paint/PaintHooks.h"

namespace {

// The room as an animation sees it. A spot belongs to the animation while the picture record of
// its current state holds the identity picture, so a spot that changes state drops out or joins in
// without being registered anywhere.
class RoomAnimation : public AnimationRoom {
public:
  // identity: the picture the spots' records hold for the animation (its first frame as
  // loaded); the frames shown go to the records' direct pictures, not there.
  RoomAnimation(TheRoom& room, std::shared_ptr<fw::Picture> identity) : room_(room), identity_(std::move(identity)) {}

  std::vector<std::shared_ptr<DoorInfo>> SpotsShowing(const MyPicture& picture) override {
    std::vector<std::shared_ptr<DoorInfo>> out;
    for (const auto& d : room_.door)
      if (d && SpotShows(*d, picture)) out.push_back(d);
    return out;
  }
  bool SpotShows(const DoorInfo& spot, const MyPicture&) override {
    auto record = room_.RETURNdoorpicINDEX(spot, spot.state);
    // Compares picture objects, not their content. The identity test keeps a record without an
    // image from matching an animation without an identity.
    return record && identity_ && record->image == identity_;
  }
  void ShowFrameOnSpot(DoorInfo& spot, const MyPicture& picture, bool markRepaint) override {
    auto record = room_.RETURNdoorpicINDEX(spot, spot.state);
    if (!record) return;
    // The record's image is left alone: SpotShows compares it with the identity, and replacing it
    // here would lose the spot at the next frame.
    record->SetAlphaPicDirect(picture.mNativePic);
    for (const auto& state : spot.stateInfos)
      if (state) state->InvalidateMacOpacity();
    // Without markRepaint the new frame is in the record, but the spot is not prepared for drawing
    // here.
    if (markRepaint) spot.PictureDrawprep(record, false);
  }
  void RaiseSpotEvent(DoorInfo& spot, const std::string& event, int64_t frame) override {
    // Set before the trigger runs, so an event handler can read the frame number from the room; it
    // is set even when no trigger is installed.
    room_.tempInt = frame;
    if (auto& trigger = RoomModelHooks::Current().triggerHotspotEvent) trigger(room_, spot, event);
  }
  bool IsShown() override {
    auto& shown = RoomModelHooks::Current().IsShownRoom;
    // With no hook installed the room counts as shown, so animations are not held back.
    return !shown || shown(room_);
  }
  void RepaintWhole() override {
    if (auto& repaint = RoomModelHooks::Current().UpdateEnvironment) repaint();
  }
  void RepaintWholeAtMostOncePerPeriod() override { room_.PAINTROOMAtMostOncePerPeriod(); }
  void StartPaintFlushTimer() override { room_.StartPaintFlushTimer(); }
  const fw::Picture* identity() const { return identity_.get(); }
  bool EditModePaused() override { return room_.editModePaused; }
  double SpotOpacity(DoorInfo& spot) override {
    auto state = spot.getStateInfo();
    // A spot without a state draws at full opacity.
    return state ? state->opacity : 1;
  }
  void SetSpotOpacityPicture(DoorInfo& spot, const MyPicture&, const std::shared_ptr<fw::Picture>& dimmed,
                             double opacity) override {
    auto state = spot.getStateInfo();
    auto record = room_.RETURNdoorpicINDEX(spot, spot.state);
    if (!state || !record || !dimmed) return;
    // The dimmed picture is handed over together with the source the record gives now; without a
    // source nothing is stored.
    if (auto source = record->AlphaNativePic()) state->SetMacOpacityDirect(source, dimmed, float(opacity));
  }

private:
  // A plain reference: this object does not keep the room alive, so the room must outlast every
  // use of it.
  TheRoom& room_;
  std::shared_ptr<fw::Picture> identity_;
};

// The room's media list keeps this; the player and its room side live and go with it.
class GifPlayer : public MediaPlayer {
public:
  GifPlayer(std::shared_ptr<RoomAnimation> side, std::shared_ptr<GifAnimation> gif)
      : side_(std::move(side)), gif_(std::move(gif)) {}
  ~GifPlayer() override {
    // gif() hands out shared ownership, so the animation may outlive this player; its timer is
    // stopped here rather than left to tick on.
    if (gif_) gif_->SetRunMode(fw::Timer::Mode::Off);
  }
  const fw::Picture* RecordPicture() const override { return side_ ? side_->identity() : nullptr; }
  // The forwarding calls use gif_ unchecked. Make keeps that valid by building no player when the
  // animation could not be made.
  void RequestPause() override { gif_->RequestPause(); }
  void HideFromView() override { gif_->HideFromView(); }
  void ShowAgain() override { gif_->ShowAgain(); }
  bool IsHiddenPaused() const override { return gif_->IsHiddenPaused(); }
  void SetTimerRunning(bool running) override { gif_->SetRunMode(running ? fw::Timer::Mode::Multiple : fw::Timer::Mode::Off); }
  void RefreshTimer() override { gif_->RefreshTimer(); }
  const std::shared_ptr<GifAnimation>& gif() const { return gif_; }

private:
  std::shared_ptr<RoomAnimation> side_;
  std::shared_ptr<GifAnimation> gif_;
};

// Differs from the GIF player in hiding: HideFromView and IsHiddenPaused keep the base defaults,
// so hiding does nothing here and the player does not report itself as hidden. ShowAgain resumes
// the animation, which also ends a pause set by RequestPause.
class WebPPlayer : public MediaPlayer {
public:
  WebPPlayer(std::shared_ptr<RoomAnimation> side, std::shared_ptr<WebPAnimation> webp)
      : side_(std::move(side)), webp_(std::move(webp)) {}
  ~WebPPlayer() override {
    if (webp_) webp_->SetRunMode(fw::Timer::Mode::Off);
  }
  const fw::Picture* RecordPicture() const override { return side_ ? side_->identity() : nullptr; }
  void RequestPause() override { webp_->RequestPause(); }
  void ShowAgain() override { webp_->RequestResume(); }
  void SetTimerRunning(bool running) override {
    webp_->SetRunMode(running ? fw::Timer::Mode::Multiple : fw::Timer::Mode::Off);
  }
  void RefreshTimer() override { webp_->RefreshTimer(); }
  const std::shared_ptr<WebPAnimation>& webp() const { return webp_; }

private:
  std::shared_ptr<RoomAnimation> side_;
  std::shared_ptr<WebPAnimation> webp_;
};

using RoomAnimationPlayers::WebPOf;

// A stepwise decoder or cache reader in the room's media lists. Its pending steps own the
// feeder: the room letting go of this does not stop it; CancelFor does.
template <class Feeder>
class FeederPlayer : public MediaPlayer {
public:
  explicit FeederPlayer(std::shared_ptr<Feeder> feeder) : feeder_(std::move(feeder)) {}
  // A missing feeder counts as done, so whoever waits on it is not held up.
  bool IsDone() const override { return !feeder_ || feeder_->IsDone(); }
  void CancelFor(const MediaPlayer& player) override {
    // For a player that is not a WebP player, WebPOf gives null and nothing is cancelled.
    if (auto webp = WebPOf(&player); webp && feeder_) feeder_->CancelFor(webp.get());
  }

private:
  std::shared_ptr<Feeder> feeder_;
};

}  // namespace

std::shared_ptr<WebPAnimation> RoomAnimationPlayers::WebPOf(const MediaPlayer* player) {
  // A dynamic_cast of a null pointer gives null, so a null player and one of another kind both end
  // in nullptr.
  auto* p = dynamic_cast<const WebPPlayer*>(player);
  return p ? p->webp() : nullptr;
}

std::shared_ptr<GifAnimation> RoomAnimationPlayers::GifOf(const MediaPlayer* player) {
  auto* p = dynamic_cast<const GifPlayer*>(player);
  return p ? p->gif() : nullptr;
}

std::shared_ptr<AnimationRoom> RoomAnimationPlayers::SideFor(TheRoom& room, std::shared_ptr<fw::Picture> identity) {
  return std::make_shared<RoomAnimation>(room, std::move(identity));
}

std::shared_ptr<MediaPlayer> RoomAnimationPlayers::MakeWebP(TheRoom& room, const std::vector<std::shared_ptr<MyPicture>>& frames,
                                                      const std::vector<int64_t>& delays,
                                                      const std::shared_ptr<MyPicture>& target, const std::string& name) {
  if (!target || frames.empty()) return nullptr;
  // The identity is the target's picture at this moment, so spot records must hold that same
  // object for their spots to be found.
  auto side = std::make_shared<RoomAnimation>(room, target->RBPicture());
  // Copies the lists, so frames added to them later do not show up in the caller's vectors; the
  // pictures themselves stay shared.
  auto list = std::make_shared<std::vector<std::shared_ptr<MyPicture>>>(frames);
  auto times = std::make_shared<std::vector<int64_t>>(delays);
  auto webp = name.empty() ? WebPAnimation::New(side, list, times, target) : WebPAnimation::New(side, list, times, target, name);
  if (!webp) return nullptr;
  auto player = std::make_shared<WebPPlayer>(side, webp);
  player->name = name;
  player->currentPic = target;
  player->parentroom = &room;
  return player;
}

std::shared_ptr<MediaPlayer> RoomAnimationPlayers::MakeWebPBgDecoder(const std::shared_ptr<MediaPlayer>& player,
                                                                     const fw::FolderItem& file, int64_t skip,
                                                                     int64_t width, int64_t height) {
  auto webp = WebPOf(player.get());
  if (!webp) return nullptr;
  auto decoder = WebPAsyncBgDecoder::New(webp, file, skip, width, height);
  // A decoder that is done at once has nothing to add, so the player is not marked as still
  // decoding.
  if (decoder->IsDone()) return nullptr;
  player->asyncDecoding = true;
  return std::make_shared<FeederPlayer<WebPAsyncBgDecoder>>(decoder);
}

// True means frame0 and delay0 were loaded, not that more frames follow. When none remain,
// makeReader is left as the caller passed it, so the caller must test it before calling.
bool RoomAnimationPlayers::LoadFromCache(
    const fw::FolderItem& file, std::shared_ptr<MyPicture>& frame0, int64_t& delay0, int64_t& remaining,
    std::function<std::shared_ptr<MediaPlayer>(const std::shared_ptr<MediaPlayer>&)>& makeReader) {
  int64_t width = 0, height = 0, loops = 0;
  std::shared_ptr<fw::BinaryStream> stream;
  if (!WebPCache::LoadFrame0Only(file, frame0, delay0, width, height, loops, remaining, stream)) return false;
  if (remaining <= 0) {
    stream->Close();
    return true;
  }
  // The stream goes to the first reader made; a stream nobody reads closes with it.
  auto held = std::make_shared<std::shared_ptr<fw::BinaryStream>>(std::move(stream));
  const int64_t left = remaining;
  // A std::function must be copyable, so the stream sits in a shared holder: copies of this
  // function see the same one, and a reader made through any copy empties it for the others. A
  // call with a player that is not WebP returns before that and leaves the stream for a later
  // call.
  makeReader = [held, left](const std::shared_ptr<MediaPlayer>& player) -> std::shared_ptr<MediaPlayer> {
    auto webp = WebPOf(player.get());
    if (!webp || !*held) return nullptr;
    auto reader = WebPAsyncCacheReader::New(webp, std::move(*held), left);
    // Leaves the holder empty whatever New did with its argument, so a second call returns nullptr
    // instead of reading the same stream twice.
    held->reset();
    if (reader->IsDone()) return nullptr;
    player->asyncDecoding = true;
    return std::make_shared<FeederPlayer<WebPAsyncCacheReader>>(reader);
  };
  return true;
}

std::shared_ptr<MediaPlayer> RoomAnimationPlayers::Make(TheRoom& room, const std::shared_ptr<MyPicture>& picture,
                                                  const std::string& name) {
  if (!picture) return nullptr;
  auto side = std::make_shared<RoomAnimation>(room, picture->RBPicture());
  auto gif = name.empty() ? GifAnimation::New(side, picture) : GifAnimation::New(side, picture, name);
  if (!gif) return nullptr;
  auto player = std::make_shared<GifPlayer>(side, gif);
  player->name = name;
  // Taken from the animation rather than from the argument, so the player refers to the picture
  // the animation itself names as current.
  player->currentPic = gif->currentPic;
  player->parentroom = &room;
  return player;
}

bool PaintHooks::HasDoorVideos(TheRoom& room) { return !room.doorVideoPlayers.empty(); }

// Reads the picture when called, so the result is whatever frame it holds then; null when the room
// has no background animation.
std::shared_ptr<fw::Picture> PaintHooks::BackgroundAnimationFrame(TheRoom& room) {
  const auto& player = room.backgroundAnimation;
  if (!player || !player->currentPic) return nullptr;
  return player->currentPic->mNativePic;
}
