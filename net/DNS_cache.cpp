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

void remember(const std::string& host, const std::string& address, double lifeUs) {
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
