#include "net/URLConnectionLinger.h"

#include <vector>

#include "platform/loop/Loop.h"
#include "platform/net/URLConnection.h"

namespace {
constexpr double kLingerUs = 300e6;
std::vector<std::shared_ptr<fw::URLConnection>> mLingerConns;
std::vector<double> mLingerAt;
bool mLingerArmed = false;

void ReapLingeringURLConnections() {
  mLingerArmed = false;
  double now = fw::Microseconds();
  for (size_t i = mLingerConns.size(); i-- > 0;) {
    if (now - mLingerAt[i] > kLingerUs) {
      mLingerConns.erase(mLingerConns.begin() + i);
      mLingerAt.erase(mLingerAt.begin() + i);
    }
  }
  if (!mLingerConns.empty()) {
    mLingerArmed = true;
    fw::CallLater(1000, ReapLingeringURLConnections);
  }
}
}  // namespace

void LingerURLConnection(std::shared_ptr<fw::URLConnection> connection) {
  if (!connection) return;
  mLingerConns.push_back(std::move(connection));
  mLingerAt.push_back(fw::Microseconds());
  if (!mLingerArmed) {
    mLingerArmed = true;
    fw::CallLater(1000, ReapLingeringURLConnections);
  }
}

size_t LingeringURLConnections() { return mLingerConns.size(); }
