#pragma once
// The main window's sound volume steps and its mute item: the check mark moves to the
// chosen step, the sound module plays the next sounds at it, and "Off" (or muting) ends
// the playing sound file, stream and MIDI file. Muting remembers the step it left.
#include <cstdint>

class Main;

namespace SoundMenu {

// Binds the two handlers, unless the window already answers them.
void Bind(Main& w);
void Soundvolume(Main& w, int64_t index);
void OptionsMuteSounds(Main& w);
// The step that muting left (0 before the first mute); kept for the program's life.
inline int64_t muteMemory = 0;

}  // namespace SoundMenu
