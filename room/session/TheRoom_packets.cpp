// Every message of the server reaches the session here and goes on to the dispatcher.
#include "room/TheRoom.h"

void TheRoom::PacketReceivedImpl(int64_t type, fw::MemoryBlock data) {
  // The dispatcher reads bounds-checked and logs and skips what it cannot read, so the next
  // message is still handled.
  DispatchPacket(type, data);
}
