/*
 * Connects the room model to the desktop: three hook entries go straight to Discord's functions,
 * and a script media object wraps the rooms' GIF, WebP and video players for script commands. The
 * adapters hold their players weakly and lock them anew for each call, so a command to a player
 * that is gone does nothing and a query gives an empty value. GIF and WebP adapters are built for
 * each request, while video adapters are kept in a map and handed out again.
 */
#include "host/audio/DesktopPresence.h"

#include <map>

#include "core/DiscordRPC.h"
#include "graphics/GifAnimation.h"
#include "graphics/MyPicture.h"
#include "graphics/VideoBGPlayer.h"
#include "graphics/WebPAnimation.h"
#include "host/ScriptMediaHooks.h"
#include "room/TheRoom.h"
#include "room/media/RoomAnimationPlayers.h"
#include "room/media/RoomVideoPlayers.h"
#include "room/model/RoomModelHooks.h"

namespace {

// A spot video as the script commands see it. SOUNDSTOP's note lives with the video, so
// the adapter is kept as long as its video is.
struct ScriptVideo : ScriptVideoPlayer {
  std::weak_ptr<VideoBGPlayer> video;
  explicit ScriptVideo(std::weak_ptr<VideoBGPlayer> v) : video(std::move(v)) {}
  std::string SpotName() override { return Do([](VideoBGPlayer& v) { return v.SpotName(); }); }
  bool IsAudioEnabled() override { return Do([](VideoBGPlayer& v) { return v.IsAudioEnabled(); }); }
  void DisableAudio() override { Do([](VideoBGPlayer& v) { v.DisableAudio(); }); }
  void EnableAudio() override { Do([](VideoBGPlayer& v) { v.EnableAudio(); }); }
  void SetVolume(int64_t percent) override { Do([percent](VideoBGPlayer& v) { v.SetVolume(percent); }); }
  void Pause() override { Do([](VideoBGPlayer& v) { v.Pause(); }); }
  void Resume() override { Do([](VideoBGPlayer& v) { v.Resume(); }); }
  void SetFrame(int64_t frame) override { Do([frame](VideoBGPlayer& v) { v.SetFrame(frame); }); }
  void RefreshTimer() override { Do([](VideoBGPlayer& v) { v.RefreshTimer(); }); }

private:
  // Locks the video for the length of the call, so it cannot be freed halfway. Once it is gone the
  // result type's empty value comes back: "" for SpotName, false for IsAudioEnabled, nothing for
  // the void calls.
  template <typename F>
  auto Do(F f) -> decltype(f(std::declval<VideoBGPlayer&>())) {
    if (auto v = video.lock()) return f(*v);
    return decltype(f(std::declval<VideoBGPlayer&>()))();
  }
};

// A spot's GIF or WebP player as the script commands see it; the player held weakly, so
// a room that drops it is not kept playing by a script's reference.
struct ScriptGif : ScriptAnimationPlayer {
  std::weak_ptr<GifAnimation> gif;
  explicit ScriptGif(std::weak_ptr<GifAnimation> g) : gif(std::move(g)) {
    // The frame numbers are copied once, here, and do not follow the player afterwards. Five
    // delays give lastFrame 4; no delays give -1.
    if (auto p = gif.lock()) {
      currentFrame = p->currentFrame;
      lastFrame = int64_t(p->FrameDelays.size()) - 1;
    }
  }
  int64_t FrameCount() override {
    auto p = gif.lock();
    return p && p->currentPic ? p->currentPic->GetFrameCount() : 0;
  }
  void RequestPause() override {
    if (auto p = gif.lock()) p->RequestPause();
  }
  void RequestResume() override {
    if (auto p = gif.lock()) p->RequestResume();
  }
  // A frame written to the adapter's currentFrame reaches the player only through this call, which
  // copies it over before the redraw.
  void updateGifDisplay() override {
    if (auto p = gif.lock()) {
      p->currentFrame = currentFrame;
      p->updateGifDisplay();
    }
  }
};

// Passes frames straight on through SetFrame, so unlike ScriptGif it takes no copy of the player's
// position when it is made.
struct ScriptWebP : ScriptAnimationPlayer {
  std::weak_ptr<WebPAnimation> webp;
  explicit ScriptWebP(std::weak_ptr<WebPAnimation> w) : webp(std::move(w)) {}
  void RequestPause() override {
    if (auto p = webp.lock()) p->RequestPause();
  }
  void RequestResume() override {
    if (auto p = webp.lock()) p->RequestResume();
  }
  void SetFrame(int64_t frame) override {
    if (auto p = webp.lock()) p->SetFrame(frame);
  }
  int64_t FrameCount() override {
    auto p = webp.lock();
    return p ? p->FrameCount() : 0;
  }
};

struct VideoScriptMedia : ScriptMediaHooks {
  std::shared_ptr<ScriptAnimationPlayer> WebPPlayer(TheRoom& room, const fw::Picture* picture) override {
    auto webp = RoomAnimationPlayers::WebPOf(room.getWebPAnimation(picture).get());
    return webp ? std::make_shared<ScriptWebP>(webp) : nullptr;
  }
  std::shared_ptr<ScriptAnimationPlayer> GifPlayer(TheRoom& room, const fw::Picture* picture) override {
    auto gif = RoomAnimationPlayers::GifOf(room.getGifAnimation(picture).get());
    return gif ? std::make_shared<ScriptGif>(gif) : nullptr;
  }
  // Keyed by the video's address, with a weak pointer beside it to tell whether that address still
  // means the same video.
  std::map<const VideoBGPlayer*, std::pair<std::weak_ptr<VideoBGPlayer>, std::shared_ptr<ScriptVideo>>> adapters;
  std::vector<std::shared_ptr<ScriptVideoPlayer>> VideoPlayers(TheRoom& room) override {
    // Only entries of dead videos go. Those of other rooms stay, since one map serves whichever
    // room asks.
    std::erase_if(adapters, [](const auto& e) { return e.second.first.expired(); });
    std::vector<std::shared_ptr<ScriptVideoPlayer>> out;
    for (const auto& p : room.doorVideoPlayers) {
      auto video = RoomVideoPlayers::VideoOf(p);
      if (!video) continue;
      auto& slot = adapters[video.get()];
      // A slot just made by the lookup has no adapter yet and gets one; a known video gets its
      // earlier adapter back, with whatever was noted on it.
      if (!slot.second || slot.first.lock() != video) slot = {video, std::make_shared<ScriptVideo>(video)};
      out.push_back(slot.second);
    }
    return out;
  }
};

}  // namespace

void InstallDesktopPresence() {
  auto& h = RoomModelHooks::Current();
  h.DiscordIsConnected = DiscordRPC::IsConnected;
  h.DiscordDisconnect = DiscordRPC::Disconnect;
  h.DiscordSetActivity = DiscordRPC::SetActivity;
  ScriptMediaHooks::Install(std::make_shared<VideoScriptMedia>());
}
