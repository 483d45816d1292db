#include "session/SessionHooks.h"

#include "session/TheRoom.h"

namespace SessionHooks {

void Helpers::NewConnection(TheRoom& room, const std::string& address, const std::string& nick, bool announce) {
  room.StartConnection(address, nick, announce);
}

}  // namespace SessionHooks
