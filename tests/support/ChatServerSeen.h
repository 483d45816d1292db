#pragma once
// Has the address rule take every known chat server for one at the given address while the
// guard lives: a test's servers all stand on this machine, and a chat server out on the
// network is the one that may reach no address here or on the user's network.
#include <string>

#include "core/ScriptHosts.h"

namespace kc_test {

class ChatServerSeenAs {
public:
  explicit ChatServerSeenAs(const std::string& address) : before_(Globals::SetChatServerSeenAs(address)) {}
  ~ChatServerSeenAs() { Globals::SetChatServerSeenAs(before_); }
  ChatServerSeenAs(const ChatServerSeenAs&) = delete;
  ChatServerSeenAs& operator=(const ChatServerSeenAs&) = delete;

private:
  std::string before_;
};

// An address out on the network, from the range set aside for documentation, which no host
// answers.
inline constexpr const char* kPublicChatServer = "203.0.113.7";

}  // namespace kc_test
