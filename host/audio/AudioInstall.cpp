/*
 * Routes the session's internal sounds, the room's media playing and the preference volume to the
 * audiodeclares module. Installing first saves what stood in those places, and uninstalling puts
 * it back and then resets the module. One saved record for the whole program carries the state
 * between the two calls.
 */
#include "host/audio/AudioInstall.h"

#include "core/Pref.h"
#include "core/audiodeclares.h"
#include "room/media/RoomMediaHooks.h"
#include "room/session/SessionHooks.h"

namespace {

struct AudioSounds : SessionHooks::Sounds {
  bool InternalSoundExists(const std::string& name) override { return audiodeclares::InternalSoundExists(name); }
  void PlayInternalSound(const std::string& name) override { audiodeclares::PlayInternalSound(name); }
};

struct Saved {
  bool installed = false;
  std::shared_ptr<SessionHooks::Sounds> sounds;
  RoomMediaHooks room;
  std::function<void(int64_t)> prefVolume;
};
Saved& saved() {
  static Saved s;
  return s;
}

}  // namespace

void InstallAudio() {
  Saved& s = saved();
  // A second install would save this layer's own hooks as the earlier ones, and uninstalling could
  // no longer bring those back.
  if (s.installed) return;
  s.installed = true;
  s.sounds = SessionHooks::Slot<SessionHooks::Sounds>();
  // A copy, taken before the fields of the same object are overwritten below.
  s.room = RoomMediaHooks::Current();
  s.prefVolume = Pref::SetAudioVolume;

  SessionHooks::Install(std::shared_ptr<SessionHooks::Sounds>(std::make_shared<AudioSounds>()));
  auto& h = RoomMediaHooks::Current();
  h.appVolume = [] { return audiodeclares::appVolume(); };
  h.play = [](const fw::FolderItem& file, int64_t volume, const std::string& format, bool loop) {
    audiodeclares::play(file, volume, format, loop);
  };
  h.midiplay = [](const fw::FolderItem& file, int64_t volume, bool loop) { audiodeclares::midiplay(file, volume, loop); };
  h.streamplay = [](const std::string& url, int64_t volume) { audiodeclares::streamplay(url, volume); };
  h.stop = [] { audiodeclares::stop(); };
  h.midistop = [] { audiodeclares::midistop(); };
  // The step the preferences load (and the menu sets) reaches the next sounds.
  Pref::SetAudioVolume = [prev = s.prefVolume](int64_t step) {
    audiodeclares::volume(step);
    if (prev) prev(step);
  };
}

void UninstallAudio() {
  Saved& s = saved();
  if (!s.installed) return;
  SessionHooks::Install(s.sounds);
  auto& h = RoomMediaHooks::Current();
  // Only the six fields set at install are restored; changes made to others meanwhile survive.
  h.appVolume = s.room.appVolume;
  h.play = s.room.play;
  h.midiplay = s.room.midiplay;
  h.streamplay = s.room.streamplay;
  h.stop = s.room.stop;
  h.midistop = s.room.midistop;
  Pref::SetAudioVolume = s.prefVolume;
  // Clears the installed mark too, so a later InstallAudio saves afresh.
  s = Saved {};
  audiodeclares::Reset();
}
