#include "session/SessionHooks.h"

#include "platform/Exceptions.h"
#include "session/TheRoom.h"

namespace SessionHooks {

// The helpers' full table of error texts replaces this once it is installed.
std::string Helpers::ErrorMessage(int64_t code) { return "Socket error: " + std::to_string(code); }

void Helpers::NewConnection(TheRoom& room, const std::string& address, const std::string& nick, bool announce) {
  room.StartConnection(address, nick, announce);
}

std::string Digests::HMACSHA1(const std::string&, const std::string&) {
  throw fw::UnsupportedFormatException("no HMAC-SHA1 digest installed");
}

std::string Digests::SHA256(const std::string&) {
  throw fw::UnsupportedFormatException("no SHA-256 digest installed");
}

}  // namespace SessionHooks
