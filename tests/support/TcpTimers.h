#pragma once
// What the system's TCP table says of the connections to a loopback server: whether the
// client's end has its keep-alive timer armed (a pending timer of more than a second on an
// idle connection; without keep-alive an idle one has none).
#include <fstream>
#include <sstream>
#include <string>

namespace kc_test {

// True when an established connection to serverPort on this machine has a keep-alive timer.
inline bool ClientKeepAliveArmed(int serverPort) {
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
      std::istringstream row(line);
      std::string slot, local, remote, state, queues, timer;
      row >> slot >> local >> remote >> state >> queues >> timer;
      if (state != "01" || remote.size() < 5) continue;
      if (std::stoi(remote.substr(remote.rfind(':') + 1), nullptr, 16) != serverPort) continue;
      // "tr:when": 2 is a timer other than retransmission, when in hundredths of a second.
      const size_t colon = timer.find(':');
      if (colon == std::string::npos || timer.substr(0, colon) != "02") continue;
      if (std::stoul(timer.substr(colon + 1), nullptr, 16) > 100) return true;
    }
  }
  return false;
}

}  // namespace kc_test
