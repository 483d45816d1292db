#pragma once
// The user's own finished lines: a translated (or, failing that, the typed) line goes to
// the room's selected whisper targets, one whisper each, or as room chat when none is
// selected; and the test for lines not worth translating at all.
#include <string>

class TheRoom;

namespace TranslatorModule {

// Nothing for no room or an empty text. Two or more targets get "[Group PM] " in front.
void SendOutgoingChatMessage(TheRoom* room, const std::string& text);
// Blank, at most two letters, or a short interjection ("lol", "hmm", ...).
bool IsTrivialMessage(const std::string& text);

}  // namespace TranslatorModule
