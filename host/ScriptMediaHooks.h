#pragma once
// What the sound, media and spot-media commands need of the media layers: the program's
// sound module, the room's preloads, the players of spot pictures (video, WebP, GIF), the
// spots' web embeds and the desktop's speech. The room's sound routine is the chat's
// (ChatHooks::playsound). Every default does nothing and answers "no" or none, except the
// program's sound module (its players stop), the preload, which is the room's own, and the
// speech, which goes to the desktop's speech command; the layer that owns a service installs
// its own:
//
//   ScriptMediaHooks::Install(std::make_shared<MyMedia>());
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/TTSBridge.h"
#include "core/audiodeclares.h"

class TheRoom;
class DoorInfo;
namespace fw {
class Picture;
}

// The player of a video shown as a spot picture. The note is SOUNDSTOP's, for SOUNDRESTART.
struct ScriptVideoPlayer {
  virtual ~ScriptVideoPlayer() = default;
  virtual std::string SpotName() { return {}; }  // the spot picture's name
  virtual bool IsAudioEnabled() { return false; }
  virtual void DisableAudio() {}
  virtual void EnableAudio() {}
  virtual void SetVolume(int64_t /*percent*/) {}  // the player clamps it to 0..100
  virtual void Pause() {}
  virtual void Resume() {}
  virtual void SetFrame(int64_t /*frame*/) {}
  virtual void RefreshTimer() {}
  bool wasAudioEnabledBeforeStop { false };
};

// The player of an animated WebP or GIF spot picture.
struct ScriptAnimationPlayer {
  virtual ~ScriptAnimationPlayer() = default;
  virtual void RequestPause() {}
  virtual void RequestResume() {}
  virtual void SetFrame(int64_t /*frame*/) {}  // WebP
  virtual void updateGifDisplay() {}           // GIF: shows currentFrame, raises FRAMECHANGE
  // The frames of the picture it plays (1 for a still one); 0 when it has none.
  virtual int64_t FrameCount() { return 0; }
  int64_t currentFrame { 0 };                  // GIF
  int64_t lastFrame { -1 };                    // GIF: the last frame that has a delay
};

// A spot's live web embed. The note is SOUNDSTOP's; WEBUNMUTE clears it too.
struct ScriptWebEmbed {
  virtual ~ScriptWebEmbed() = default;
  virtual int64_t Handle() { return -1; }  // the web view's, -1 none
  virtual bool WebMuted() { return false; }  // the spot's own mute (WEBMUTE)
  virtual void ApplyWebMute(bool /*mute*/) {}
  bool mutedBySoundStop { false };
};

struct ScriptMediaHooks {
  virtual ~ScriptMediaHooks() = default;

  // ---- the sound module: one sound, one stream and one MIDI player for the program
  virtual void SoundStop() { audiodeclares::stop(); }  // the sound and stream players; MIDI plays on
  virtual void MidiStop() { audiodeclares::midistop(); }
  virtual bool IsPlayingSound() { return audiodeclares::isplaying("sound"); }

  // ---- the room's media
  virtual void PreloadMedia(TheRoom& room, const std::string& name);  // TheRoom::PreloadMedia
  virtual std::vector<std::shared_ptr<ScriptVideoPlayer>> VideoPlayers(TheRoom& /*room*/) { return {}; }
  // The players animating this very picture (identity, not content); none for a still one.
  virtual std::shared_ptr<ScriptAnimationPlayer> WebPPlayer(TheRoom&, const fw::Picture*) { return nullptr; }
  virtual std::shared_ptr<ScriptAnimationPlayer> GifPlayer(TheRoom&, const fw::Picture*) { return nullptr; }
  // The spot's web embed while it shows one.
  virtual std::shared_ptr<ScriptWebEmbed> WebEmbed(TheRoom&, DoorInfo&) { return nullptr; }
  // Runs the page script in the web view of that handle; -1 when no view has it.
  virtual int64_t ExecuteScriptView(int64_t /*handle*/, const std::string& /*script*/) { return -1; }

  // ---- speech: the text as one argument of the desktop's command, never read as options,
  // and not through the chat reader: the user's speech settings do not apply
  virtual void Speak(const std::string& text, bool interrupt) { TTSBridge::SpeakUnset(text, interrupt); }

  static std::shared_ptr<ScriptMediaHooks>& Slot() {
    static std::shared_ptr<ScriptMediaHooks> installed = std::make_shared<ScriptMediaHooks>();
    return installed;
  }
  static ScriptMediaHooks& Get() { return *Slot(); }
  // Null puts the defaults back.
  static void Install(std::shared_ptr<ScriptMediaHooks> hooks) {
    Slot() = hooks ? std::move(hooks) : std::make_shared<ScriptMediaHooks>();
  }
};
