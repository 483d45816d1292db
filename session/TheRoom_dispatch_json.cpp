// The server's control messages in JSON: a name that selects the action and a body.
#include "session/TheRoomDispatch.h"

void TheRoomDispatch::json(const fw::MemoryBlock&) {}
