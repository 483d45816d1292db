#pragma once
// What the main window's volume steps and mute item reach of the sound module: the next
// sounds play at the chosen step, and "Off" (or muting) ends the playing sound file,
// stream and MIDI file. The items' handlers are the window's own.
#include <cstdint>

class Main;

namespace SoundMenu {

// Fills the window's sound services that nothing else has filled.
void Bind(Main& w);
// As the menu items do.
void Soundvolume(Main& w, int64_t index);
void OptionsMuteSounds(Main& w);

}  // namespace SoundMenu
