/*
 * Plays sound files, MIDI files and streams through three player slots, and event sounds through a
 * separate sound object. play, midiplay and streamplay first release the old player of their kind
 * and then check their input, so a rejected request still ends what was playing. Their volume step
 * comes from the caller, while PlayInternalSound reads the ticked menu item through appVolume and
 * does nothing at step 0.
 */
#include "core/audiodeclares.h"

#include <algorithm>
#include <optional>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/media/Sound.h"

namespace audiodeclares {

namespace {
void start(LinuxGStreamer::Player& slot, const std::string& uri, int64_t volume) {
  slot = LinuxGStreamer::CreatePlayer(uri);
  if (!slot) return;
  // Set before Play, so that the sound does not begin at another volume.
  LinuxGStreamer::SetVolume(slot, LinearVolume(volume));
  LinuxGStreamer::Play(slot);
}

bool isWebAddress(const std::string& url) {
  for (const char* scheme : {"http://", "https://"}) {
    const std::string s = scheme;
    if (url.size() > s.size() && fw::String::Equals(std::string_view(url).substr(0, s.size()), s)) return true;
  }
  return false;
}

// "N.wav", else "N", in the internal sounds folder; none when neither is there.
fw::FolderItem internalFile(const std::string& name) {
  fw::FolderItem folder = InternalSoundsFolder();
  // A name with a slash is refused, so the lookup stays among the folder's direct children.
  if (!folder || !folder.IsFolder() || name.empty() || name.find('/') != std::string::npos) return {};
  for (const std::string& n : {name + ".wav", name})
    if (fw::FolderItem f = folder.Child(n); f && f.Exists() && !f.IsFolder()) return f;
  return {};
}
}  // namespace

// Step 2 gives 0.5, steps from 4 up give 1, and a negative step gives 0.
double LinearVolume(int64_t step) { return std::min(1.0, std::max(0.0, double(step) / 4.0)); }

int64_t appVolume() {
  // The menu is the one record of the step: whatever ticked it (a click, mute, the loaded
  // settings, a reset) is what the next sound plays at.
  for (int64_t i = 0;; ++i) {
    const std::string item = "Soundvolume" + std::to_string(i);
    std::optional<bool> checked;
    // The walk ends at the first ticked item or where no answer comes: with "Soundvolume3" ticked
    // it returns 3. Without the hook the answer stays empty from soundVolumeSteps on, which bounds
    // the loop.
    if (Pref::GetMenuCheck) checked = Pref::GetMenuCheck(item);
    else if (i < Pref::soundVolumeSteps) checked = Pref::MenuChecked(item);
    if (!checked || *checked) return i;
  }
}

void play(const fw::FolderItem& file, int64_t volume, const std::string&, bool) {
  // Ends the stream as well as the old file; the MIDI player goes on.
  stop();
  if (volume <= 0 || !file || !file.Exists()) return;
  const std::string uri = LinuxGStreamer::FileToURI(file);
  if (!uri.empty()) start(mLinuxAudioPlayer, uri, volume);
}

void midiplay(const fw::FolderItem& file, int64_t volume, bool) {
  midistop();
  // No volume test here: a step of 0 starts a silent player.
  if (!file || !file.Exists()) return;
  const std::string uri = LinuxGStreamer::FileToURI(file);
  if (!uri.empty()) start(mLinuxMidiPlayer, uri, volume);
}

void streamplay(const std::string& url, int64_t volume) {
  // Leaves a sound file playing, unlike stop.
  streamstop();
  if (url.empty() || volume <= 0) return;
  // A server names the address: a local file or another kind of source is not opened.
  if (!isWebAddress(url)) {
    Globals::DebugLog("SND stream refused (not http or https): " + url, fw::Color::RGB(255, 102, 0));
    return;
  }
  start(mLinuxStreamPlayer, url, volume);
}

void stop() {
  LinuxGStreamer::ReleasePlayer(mLinuxAudioPlayer);
  LinuxGStreamer::ReleasePlayer(mLinuxStreamPlayer);
}

void midistop() { LinuxGStreamer::ReleasePlayer(mLinuxMidiPlayer); }
void streamstop() { LinuxGStreamer::ReleasePlayer(mLinuxStreamPlayer); }

void volume(int64_t) {}

bool isplaying(const std::string&) { return false; }
bool midiisplaying() { return false; }

fw::FolderItem InternalSoundsFolder() {
  const fw::FolderItem& resources = Globals::App.ResourceFiles;
  if (!resources) return {};
  fw::FolderItem parent = resources.Parent();
  return parent ? parent.Child("Internal Sounds") : fw::FolderItem();
}

bool InternalSoundExists(const std::string& name) { return bool(internalFile(name)); }

void PlayInternalSound(const std::string& name) {
  const int64_t step = appVolume();
  Globals::DebugLog("SND PlayInternal: \"" + name + "\" vol=" + std::to_string(step), fw::Color::RGB(0xFF, 0xCC, 0x00));
  if (step <= 0) {
    Globals::DebugLog("SND vol=0, skipped", fw::Color::RGB(0xFF, 0x66, 0x00));
    return;
  }
  fw::FolderItem file = internalFile(name);
  if (!file) {
    Globals::DebugLog("SND File not found: " + name, fw::Color::RGB(0xFF, 0x00, 0x00));
    return;
  }
  Globals::DebugLog("SND Path: " + file.NativePath(), fw::Color::RGB(0x00, 0xCC, 0xFF));
  std::shared_ptr<fw::Sound> sound;
  // An exception leaves sound empty, so a file that cannot be opened is logged like a nil result
  // and does not disturb the caller.
  try {
    sound = fw::Sound::Open(file.NativePath());
  } catch (const fw::RuntimeException&) {
  }
  if (!sound) {
    Globals::DebugLog("SND OpenAsSound returned nil (unsupported format?)", fw::Color::RGB(0xFF, 0x00, 0x00));
    return;
  }
  sound->Play();
  // The local pointer ends with this call; this one holds the sound until the next event sound
  // replaces it or Reset lets it go.
  mMacCurrentSound = sound;
  Globals::DebugLog("SND Sound.Play OK", fw::Color::RGB(0x00, 0xFF, 0x00));
}

void Reset() {
  stop();
  midistop();
  mMacCurrentSound.reset();
}

}  // namespace audiodeclares
