#pragma once
// The sounds and speech a tab's scripts start (SOUND, MIDIPLAY, MIDILOOP, TEXTSPEECH) are
// charged to the tab's budget of sound starts, the one its chat lines' and downloads' sounds
// are charged to: a script starting sounds in a loop would otherwise build a media pipeline
// at every pass. Past it a start is refused, with one log line a burst.
#include <string>

class TheRoom;

namespace ScriptSounds {
// True when the start may go now (it is then charged).
bool Admit(TheRoom& room, const char* keyword);
}  // namespace ScriptSounds
