#include "host/audio/DesktopPresence.h"

#include <map>

#include "core/DiscordRPC.h"
#include "graphics/VideoBGPlayer.h"
#include "host/ScriptMediaHooks.h"
#include "room/TheRoom.h"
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
  void Pause() override { Do([](VideoBGPlayer& v) { v.Pause(); }); }
  void Resume() override { Do([](VideoBGPlayer& v) { v.Resume(); }); }
  void SetFrame(int64_t frame) override { Do([frame](VideoBGPlayer& v) { v.SetFrame(frame); }); }
  void RefreshTimer() override { Do([](VideoBGPlayer& v) { v.RefreshTimer(); }); }

private:
  template <typename F>
  auto Do(F f) -> decltype(f(std::declval<VideoBGPlayer&>())) {
    if (auto v = video.lock()) return f(*v);
    return decltype(f(std::declval<VideoBGPlayer&>()))();
  }
};

struct VideoScriptMedia : ScriptMediaHooks {
  std::map<const VideoBGPlayer*, std::pair<std::weak_ptr<VideoBGPlayer>, std::shared_ptr<ScriptVideo>>> adapters;
  std::vector<std::shared_ptr<ScriptVideoPlayer>> VideoPlayers(TheRoom& room) override {
    std::erase_if(adapters, [](const auto& e) { return e.second.first.expired(); });
    std::vector<std::shared_ptr<ScriptVideoPlayer>> out;
    for (const auto& p : room.doorVideoPlayers) {
      auto video = RoomVideoPlayers::VideoOf(p);
      if (!video) continue;
      auto& slot = adapters[video.get()];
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
