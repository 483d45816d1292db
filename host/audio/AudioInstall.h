#pragma once
// Puts the program's sound module behind the hooks that ask for sound: the room's sound
// requests (files, MIDI, streams and the volume step), the event sounds of sign-on,
// whispers and doors, the script sound commands (SOUNDSTOP, MIDISTOP, ISPLAYINGSOUND,
// speech) and the step the preferences load. The script media hooks installed before
// keep answering everything else.
void InstallAudio();
// Puts the hooks back as they were before InstallAudio and lets every player go.
void UninstallAudio();
