#include "net/URLConnectionLinger.h"

#include <vector>

#include "platform/loop/Loop.h"
#include "platform/net/URLConnection.h"

namespace {
constexpr double kLingerUs = 300e6;
// Never destroyed: sockets held by other statics let their connections go while the
// program's statics are being destroyed at exit, after this file's would have been.
struct Lingering {
  std::vector<std::shared_ptr<fw::URLConnection>> conns;
  std::vector<double> at;
  bool armed = false;
};
Lingering& L() {
  static Lingering* lingering = new Lingering;
  return *lingering;
}

void ReapLingeringURLConnections() {
  auto& l = L();
  l.armed = false;
  double now = fw::Microseconds();
  for (size_t i = l.conns.size(); i-- > 0;) {
    if (now - l.at[i] > kLingerUs) {
      l.conns.erase(l.conns.begin() + i);
      l.at.erase(l.at.begin() + i);
    }
  }
  if (!l.conns.empty()) {
    l.armed = true;
    fw::CallLater(1000, ReapLingeringURLConnections);
  }
}
}  // namespace

void LingerURLConnection(std::shared_ptr<fw::URLConnection> connection) {
  if (!connection) return;
  auto& l = L();
  l.conns.push_back(std::move(connection));
  l.at.push_back(fw::Microseconds());
  if (!l.armed) {
    l.armed = true;
    fw::CallLater(1000, ReapLingeringURLConnections);
  }
}

size_t LingeringURLConnections() { return L().conns.size(); }
