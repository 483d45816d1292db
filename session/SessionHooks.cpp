#include "session/SessionHooks.h"

#include "session/TheRoom.h"

namespace SessionHooks {

// The helpers' full table of error texts replaces this once it is installed.
std::string Helpers::ErrorMessage(int64_t code) { return "Socket error: " + std::to_string(code); }

void Helpers::NewConnection(TheRoom& room, const std::string& address, const std::string& nick, bool announce) {
  room.StartConnection(address, nick, announce);
}

}  // namespace SessionHooks
