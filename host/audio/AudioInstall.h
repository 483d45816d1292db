#pragma once
// Puts the program's sound module behind the hooks that ask for sound: the room's sound
// requests (files, MIDI, streams and the volume step), the event sounds of sign-on,
// whispers and doors, and the step the preferences load. (The script commands' stops and
// the menu's reach the module through their hooks' defaults.)
void InstallAudio();
// Puts the hooks back as they were before InstallAudio and lets every player go.
void UninstallAudio();
