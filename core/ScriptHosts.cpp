#include "core/ScriptHosts.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/String.h"
#include "platform/data/Codec.h"
#include "platform/loop/Loop.h"
#include "platform/loop/Thread.h"

namespace Globals {

namespace {

std::string Trimmed(const std::string& s) {
  const char* ws = " \t\r\n\v\f";
  const size_t a = s.find_first_not_of(ws);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// One part of a numeric host as a resolver reads it: 0x... hex, 0... octal, else decimal.
std::optional<uint64_t> NumberPart(const std::string& part) {
  if (part.empty()) return std::nullopt;
  int base = 10;
  size_t at = 0;
  if (part.size() > 1 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) base = 16, at = 2;
  else if (part.size() > 1 && part[0] == '0') base = 8, at = 1;
  uint64_t v = 0;
  for (size_t i = at; i < part.size(); ++i) {
    const char c = char(std::tolower(uint8_t(part[i])));
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return std::nullopt;
    if (d >= base) return std::nullopt;
    v = v * uint64_t(base) + uint64_t(d);
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  return v;
}

// The IPv4 address a host names when a resolver would take it as a number: one to four
// dot-separated parts, the last filling the remaining bytes ("127.1", "2130706433").
std::optional<uint32_t> NumericIPv4(std::string host) {
  while (!host.empty() && host.back() == '.') host.pop_back();
  if (host.empty()) return std::nullopt;
  uint64_t parts[4];
  size_t n = 0, at = 0;
  while (true) {
    if (n == 4) return std::nullopt;
    const size_t dot = host.find('.', at);
    auto v = NumberPart(host.substr(at, dot == std::string::npos ? std::string::npos : dot - at));
    if (!v) return std::nullopt;
    parts[n++] = *v;
    if (dot == std::string::npos) break;
    at = dot + 1;
  }
  uint64_t value = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    if (parts[i] > 255) return std::nullopt;
    value |= parts[i] << (24 - 8 * i);
  }
  const uint64_t lastMax = n == 1 ? 0xFFFFFFFFull : (1ull << (8 * (5 - n))) - 1;
  if (parts[n - 1] > lastMax) return std::nullopt;
  return uint32_t(value | parts[n - 1]);
}

// The host of an address as a browser reads it: its percent escapes decoded, then folded
// to the ASCII form resolvers take (full-width digits and dot-likes become plain ones), so
// "127%2e0%2e0%2e1" and "１２７．０．０．１" are the number they spell. Empty for what no
// browser takes as a host: a decoded byte that may not stand in one, or text that is no name.
std::string WebHost(const std::string& raw) {
  const std::string host = fw::Codec::DecodeURLComponent(raw);
  bool ascii = true;
  for (const char ch : host) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F || std::strchr("#%/:<>?@[\\]^|", ch)) return {};
    ascii = ascii && c < 0x80;
  }
  return ascii ? Lower(host) : fw::String::HostToASCII(host);
}

const char* RangeOf(uint32_t a) {
  const uint32_t b1 = a >> 24, b2 = (a >> 16) & 0xFF;
  if (b1 == 0) return "unspecified";
  if (b1 == 10) return "private-10";
  if (b1 == 127) return "loopback";
  if (b1 == 100 && b2 >= 64 && b2 <= 127) return "shared";
  if (b1 == 169 && b2 == 254) return "link-local";
  if (b1 == 172 && b2 >= 16 && b2 <= 31) return "private-172";
  if (b1 == 192 && b2 == 168) return "private-192";
  if (b1 >= 224 && b1 <= 239) return "multicast";
  if (b1 >= 240) return "reserved";
  return "";
}

uint32_t V4At(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

const char* RangeOf6(const uint8_t b[16]) {
  static const uint8_t zero[16] = {};
  if (std::memcmp(b, zero, 15) == 0 && (b[15] == 0 || b[15] == 1)) return b[15] ? "loopback" : "unspecified";
  // Forms that carry an IPv4 address: mapped ::ffff:a.b.c.d, compatible ::a.b.c.d, the
  // NAT64 prefix 64:ff9b::/96 and 6to4 2002:aabb:ccdd::/48.
  static const uint8_t mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  static const uint8_t nat64[12] = {0, 0x64, 0xFF, 0x9B, 0, 0, 0, 0, 0, 0, 0, 0};
  if (std::memcmp(b, mapped, 12) == 0 || std::memcmp(b, zero, 12) == 0 || std::memcmp(b, nat64, 12) == 0)
    return RangeOf(V4At(b + 12));
  if (b[0] == 0x20 && b[1] == 0x02) return RangeOf(V4At(b + 2));
  if (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) return "link-local";
  if (b[0] == 0xFE && (b[1] & 0xC0) == 0xC0) return "private-6";  // the old site-local block
  if ((b[0] & 0xFE) == 0xFC) return "private-6";
  if (b[0] == 0xFF) return "multicast";
  return "";
}

}  // namespace

std::string ScriptHostOf(const std::string& address) {
  const size_t scheme = address.find("://");
  std::string rest = address.substr(scheme == std::string::npos ? 0 : scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#\\"));
  if (const size_t user = rest.rfind('@'); user != std::string::npos) rest = rest.substr(user + 1);
  rest = Trimmed(rest);
  if (!rest.empty() && rest[0] == '[') {
    const size_t close = rest.find(']');
    return Lower(close == std::string::npos ? rest : rest.substr(0, close + 1));
  }
  return WebHost(Trimmed(rest.substr(0, rest.find(':'))));
}

bool IsAllowedScriptHost(const std::string& address, const std::string& mediaHost) {
  if (address.empty()) return false;
  const std::string host = ScriptHostOf(address);
  if (host.empty()) return false;
  const std::string media = Lower(Trimmed(mediaHost));
  if (!media.empty() && media == host) return true;
  if (host.front() == '[') return false;
  std::string bare = host;
  while (!bare.empty() && bare.back() == '.') bare.pop_back();
  if (bare.empty() || bare == "localhost") return false;
  if (bare.size() > 10 && bare.compare(bare.size() - 10, 10, ".localhost") == 0) return false;
  const auto v4 = NumericIPv4(bare);
  return !v4 || *RangeOf(*v4) == '\0';
}

std::string AddressRange(const std::string& address) {
  std::string text = Trimmed(address);
  if (text.size() > 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
  if (const size_t zone = text.find('%'); zone != std::string::npos) text = text.substr(0, zone);
  in_addr v4;
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return RangeOf(ntohl(v4.s_addr));
  in6_addr v6;
  if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) return RangeOf6(v6.s6_addr);
  return "invalid";
}

namespace {

// This machine and the private networks: one home, where a server on any of them may keep
// its media on another (a server reached by "localhost" whose media address is its LAN one).
bool IsLocalRange(const std::string& range) {
  for (const char* local : {"loopback", "unspecified", "private-10", "private-172", "private-192", "private-6",
                            "link-local"})
    if (range == local) return true;
  return false;
}

std::mutex seenLock;
std::optional<std::string> seenAs;  // read from the environment on first use

}  // namespace

std::string ChatServerAsSeen(const std::string& chatServerAddress) {
  const std::lock_guard lock(seenLock);
  if (!seenAs) {
    const char* text = std::getenv("KC_CHAT_SERVER_SEEN_AS");
    seenAs = text ? text : "";
  }
  return seenAs->empty() || chatServerAddress.empty() ? chatServerAddress : *seenAs;
}

std::string SetChatServerSeenAs(const std::string& address) {
  ChatServerAsSeen("");  // the environment read first, so that the one before is known
  const std::lock_guard lock(seenLock);
  return std::exchange(*seenAs, address);
}

bool ScriptAddressAllowed(const std::string& address, const std::string& chatServerAddress) {
  const std::string range = AddressRange(address);
  if (range.empty()) return true;
  if (range == "invalid") return false;
  const std::string server = AddressRange(ChatServerAsSeen(chatServerAddress));
  if (IsLocalRange(range)) return IsLocalRange(server);
  return server == range;
}

std::vector<std::string> ResolveHostAddresses(const std::string& host) {
  addrinfo hints {};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::vector<std::string> out;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return out;
  for (addrinfo* a = found; a; a = a->ai_next) {
    char text[INET6_ADDRSTRLEN] = {};
    const void* at = nullptr;
    if (a->ai_family == AF_INET) at = &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr;
    else if (a->ai_family == AF_INET6) at = &reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr;
    if (at && inet_ntop(a->ai_family, at, text, sizeof text)) out.push_back(text);
  }
  freeaddrinfo(found);
  return out;
}

std::function<std::vector<std::string>(const std::string& host)> ScriptHostResolver = ResolveHostAddresses;

void ScriptHostLookups::ForVisit(int64_t v) {
  if (v == visit) return;
  visit = v;
  ++generation;
  leftOver += std::exchange(underWay, 0);
  waiting.reset();
}

void CheckScriptHost(const std::string& address, const std::string& mediaHost, const std::string& chatServerAddress,
                     const std::shared_ptr<ScriptHostLookups>& lookups, std::function<void(ScriptHostAnswer)> done,
                     ScriptHostWhenFull whenFull) {
  using A = ScriptHostAnswer;
  if (!IsAllowedScriptHost(address, mediaHost)) return done(A::Refused);
  std::string host = ScriptHostOf(address);
  const std::string media = Lower(Trimmed(mediaHost));
  while (!host.empty() && host.back() == '.') host.pop_back();
  // The media host, and a number the text check let through (one out on the network), need
  // no look-up. The answer still comes on a later turn of the loop, as for a name: never
  // inside the caller's call.
  if ((!media.empty() && media == ScriptHostOf(address)) || NumericIPv4(host)) {
    fw::CallLater(0, [done = std::move(done)] { done(A::Allowed); });
    return;
  }
  if (!lookups) return done(A::Busy);
  if (lookups->underWay >= kMaxScriptHostLookups ||
      lookups->underWay + lookups->leftOver >= kMaxScriptHostLookups + kMaxLeftOverScriptHostLookups) {
    if (whenFull == ScriptHostWhenFull::Refuse) return done(A::Busy);
    auto earlier = std::exchange(lookups->waiting, ScriptHostLookups::Waiting {address, mediaHost, chatServerAddress,
                                                                                std::move(done)});
    if (earlier) earlier->done(A::Busy);
    return;
  }
  ++lookups->underWay;
  fw::RunInBackground(
      [host, resolve = ScriptHostResolver]() { return resolve ? resolve(host) : std::vector<std::string> {}; },
      [chatServerAddress, lookups, generation = lookups->generation, done = std::move(done)](
          std::vector<std::string> addresses) {
        --(generation == lookups->generation ? lookups->underWay : lookups->leftOver);
        if (auto next = std::exchange(lookups->waiting, std::nullopt))
          CheckScriptHost(next->address, next->mediaHost, next->chatServerAddress, lookups, std::move(next->done),
                          ScriptHostWhenFull::WaitLatest);
        for (const auto& a : addresses)
          if (!ScriptAddressAllowed(a, chatServerAddress)) return done(A::Refused);
        done(A::Allowed);
      });
}

}  // namespace Globals
