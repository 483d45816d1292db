// Room sound and music of the script host: the room's sound routine plays for this user
// only, finding the file in the media folders or having it downloaded.
#include "host/KeldarController.h"
#include "host/ScriptMediaHooks.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"

void KeldarController::PLAYSOUND(const std::string& name) {
  if (parentroom) ChatHooks::Get().playsound(*parentroom, name, false, false, true);
}

void KeldarController::MIDIPLAY(const std::string& name) {
  if (parentroom) ChatHooks::Get().playsound(*parentroom, name, false, true, true);
}

// The count is the script's; every player here plays its file once.
void KeldarController::MIDILOOP(int64_t /*count*/, const std::string& name) {
  if (parentroom) ChatHooks::Get().playsound(*parentroom, name, true, true, true);
}

void KeldarController::MIDISTOP() { ScriptMediaHooks::Get().MidiStop(); }
