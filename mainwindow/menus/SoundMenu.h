#pragma once
// What the main window's volume steps and mute item reach of the sound module: the next
// sounds play at the chosen step, and "Off" (or muting) ends the playing sound file,
// stream and MIDI file. The items' handlers are the window's own.
#include <cstdint>

class Main;

namespace SoundMenu {

// Fills the window's sound services that nothing else has filled.
void Bind(Main& w);
// The step whose item carries the check mark (0 when none does), and the step set: only its
// item marked (0 or less marks "Off"; above 10, "10") and the player at that step. The Edit
// menu, the mute item and the sounds window all go through these.
int64_t Step();
void SetStep(int64_t step);
// As the menu items do.
void Soundvolume(Main& w, int64_t index);
void OptionsMuteSounds(Main& w);

}  // namespace SoundMenu
