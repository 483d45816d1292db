#pragma once
// What the system's TCP table says of the connections to a loopback server: how many the
// clients hold open, what waits in their send queues, and whether the client's end has its keep-alive timer armed (a pending
// timer of more than a second on an idle connection; without keep-alive an idle one has none).
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace kc_test {

// Calls seen with the timer field ("tr:when") and the queues field ("tx:rx", bytes in hex) of
// each established client end to serverPort on this machine, until it returns true; whether
// one did.
inline bool AnyClientEnd(int serverPort,
                         const std::function<bool(const std::string& timer, const std::string& queues)>& seen) {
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
      if (seen(timer, queues)) return true;
    }
  }
  return false;
}

// The established connections that clients on this machine hold to serverPort.
inline int ClientConnections(int serverPort) {
  int n = 0;
  AnyClientEnd(serverPort, [&](const std::string&, const std::string&) { return ++n, false; });
  return n;
}

// The most bytes any client end to serverPort has sent without the server taking them yet.
inline unsigned long ClientSendQueue(int serverPort) {
  unsigned long most = 0;
  AnyClientEnd(serverPort, [&](const std::string&, const std::string& queues) {
    most = std::max(most, std::stoul(queues.substr(0, queues.find(':')), nullptr, 16));
    return false;
  });
  return most;
}

// Looked at again and again: whether what the clients queued to send to serverPort has been
// there, unchanged, for `still` since the first look that saw it. The server takes no more
// then, and the client's send buffer is full.
struct SendQueueHeld {
  int serverPort;
  std::chrono::milliseconds still;
  unsigned long queued = 0;
  std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
  bool operator()() {
    const unsigned long now = ClientSendQueue(serverPort);
    if (now != queued) queued = now, since = std::chrono::steady_clock::now();
    return queued > 0 && std::chrono::steady_clock::now() - since >= still;
  }
};

// True when an established connection to serverPort on this machine has a keep-alive timer.
inline bool ClientKeepAliveArmed(int serverPort) {
  return AnyClientEnd(serverPort, [](const std::string& timer, const std::string&) {
    // "tr:when": 2 is a timer other than retransmission, when in hundredths of a second.
    const size_t colon = timer.find(':');
    if (colon == std::string::npos || timer.substr(0, colon) != "02") return false;
    return std::stoul(timer.substr(colon + 1), nullptr, 16) > 100;
  });
}

}  // namespace kc_test
