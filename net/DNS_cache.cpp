// The tables of what lookups learnt: remembered addresses with the clock time up to which
// each may be used, the last address found for each host, and the plain resolution cache.
#include <map>

#include "net/DNS.h"
#include "net/HostLess.h"
#include "net/NetLog.h"
#include "platform/loop/Loop.h"

namespace DNS {

std::function<double()> clock = [] { return fw::Microseconds(); };

namespace {

using Table = std::map<std::string, std::string, HostLess>;

struct Remembered {
  std::string address;
  double until { 0 };
};

std::optional<Table> DNScache;
std::map<std::string, Remembered, HostLess> mDigIPs;  // address and time kept together
Table mDigLastGood;

// The hosts a table keeps: rooms name hosts without end, and forgetting costs one more
// lookup. A new host past them starts the table afresh.
constexpr size_t kMaxHosts = 4096;

template <class Map>
void makeRoomFor(Map& table, const std::string& host) {
  if (table.size() >= kMaxHosts && !table.count(host)) table.clear();
}

void remember(const std::string& host, const std::string& address, double lifeUs) {
  makeRoomFor(mDigIPs, host);
  mDigIPs[host] = Remembered { address, clock() + lifeUs };
}

}  // namespace

void init() {
  if (!DNScache) DNScache.emplace();
}

std::optional<std::string> getCached(const std::string& host) {
  if (!DNScache) return std::nullopt;
  auto it = DNScache->find(host);
  if (it == DNScache->end()) return std::nullopt;
  return it->second;
}

void setCached(const std::string& host, const std::string& value) {
  init();
  makeRoomFor(*DNScache, host);
  (*DNScache)[host] = value;
}

void removeCached(const std::string& host) {
  if (DNScache) DNScache->erase(host);
}

std::string DigCachedIP(const std::string& host) {
  if (host.empty()) return {};
  auto it = mDigIPs.find(host);
  if (it == mDigIPs.end()) return {};
  if (it->second.until < clock()) {
    mDigIPs.erase(it);
    return {};
  }
  return it->second.address;
}

void DigRemember(const std::string& host, const std::string& address) {
  if (host.empty() || isIpAddress(host) || !isIpAddress(address)) return;
  remember(host, address, kRememberUs);
  makeRoomFor(mDigLastGood, host);
  mDigLastGood[host] = address;
}

std::string DigLastGoodIP(const std::string& host) {
  if (host.empty()) return {};
  auto it = mDigLastGood.find(host);
  return it == mDigLastGood.end() ? std::string() : it->second;
}

std::string DigFallbackAfterFailure(const std::string& host) {
  const std::string address = DigLastGoodIP(host);
  if (address.empty()) return {};
  remember(host, address, kFallbackUs);
  NetLog::Line("dns: " + host + " did not resolve; going on with the last address that worked this session, " +
               address);
  return address;
}

void DigForget(const std::string& host) { mDigIPs.erase(host); }

}  // namespace DNS
