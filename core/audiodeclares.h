#pragma once
// The one place through which the program plays its sounds: one player for the current
// sound file, one for the current MIDI file and one for the current stream (never two of
// one kind, but the three may sound together), and the program's own short event sounds
// from "Internal Sounds" beside the program, which no stop ends.
#include <cstdint>
#include <memory>
#include <string>

#include "core/LinuxGStreamer.h"
#include "platform/files/FolderItem.h"
#include "platform/media/Sound.h"

namespace audiodeclares {

inline LinuxGStreamer::Player mLinuxAudioPlayer;
inline LinuxGStreamer::Player mLinuxMidiPlayer;
inline LinuxGStreamer::Player mLinuxStreamPlayer;
inline std::shared_ptr<fw::Sound> mMacCurrentSound;  // the last event sound, held to its end
// The step ticked in the sound volume menu, 0 ("Off") to 10, read each time; the number of
// steps when none is ticked, which plays at full volume.
int64_t appVolume();
// A player gets step / 4 as its linear volume (so 4 and up is full).
double LinearVolume(int64_t step);

void play(const fw::FolderItem& file, int64_t volume, const std::string& format, bool flag);
void midiplay(const fw::FolderItem& file, int64_t volume, bool flag);
// Only http and https addresses are handed to the player.
void streamplay(const std::string& url, int64_t volume);
void stop();  // the sound file and the stream
void midistop();
void streamstop();
// Changes nothing: the next sounds read the menu, and a sound already playing keeps its volume.
void volume(int64_t step);
bool isplaying(const std::string& name);  // false: the end of a sound is not watched
bool midiisplaying();

fw::FolderItem InternalSoundsFolder();
bool InternalSoundExists(const std::string& name);
void PlayInternalSound(const std::string& name);

// Back to the start: every player and event sound let go.
void Reset();

}  // namespace audiodeclares
