// Server addresses and the one entry that starts a connection from one.
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <map>

#include "core/Globals.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "platform/loop/Loop.h"
#include "platform/base/String.h"

namespace Globals {

std::function<std::shared_ptr<ConnectionTarget>()> CurrentConnection;
std::function<void()> AppendConnectionTab;
std::function<std::string()> PrefNameText;

namespace {

constexpr int64_t kDefaultPort = 9998;

// A tab whose connection says goodbye before it moves on, and where it moves: a move of the
// same tab asked during the wait takes the place of the one waiting, so that the tab makes
// one connection, to the last address asked.
struct Move {
  std::string address, userName;
  bool announce = false;
};
std::map<const void*, Move> movesSayingGoodbye;
// The connection itself: the main window hands out a fresh target for it at every ask.
const void* connectionOf(ConnectionTarget& target) {
  const void* probe = target.PerfProbe();
  return probe ? probe : &target;
}
constexpr int64_t kMaxRoomCharacters = 100;

bool allDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Letters, digits, dots, hyphens and underscores, not starting with a hyphen: the shape of
// a host name or a dotted address, and nothing a resolver could take for an option.
bool hostShaped(const std::string& host) {
  if (host.empty() || host[0] == '-') return false;
  for (char c : host) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Any loop-back address (127.x.x.x) and the "this machine" address 0.0.0.0 written as
// four decimal groups: the block list names only one of each.
bool loopbackQuad(const std::string& host) {
  int64_t groups[4];
  size_t at = 0;
  for (int g = 0; g < 4; ++g) {
    size_t end = g < 3 ? host.find('.', at) : host.size();
    if (end == std::string::npos) return false;
    std::string part = host.substr(at, end - at);
    if (!allDigits(part) || part.size() > 10) return false;
    groups[g] = std::stoll(part);
    at = end + 1;
  }
  return groups[0] == 127 || (groups[0] == 0 && groups[1] == 0 && groups[2] == 0 && groups[3] == 0);
}


}  // namespace

bool parseKeldarUrl(const std::string& address, std::string& host, int64_t& port, std::string& room) {
  std::string work = fw::String::Replace(address, "keldar://", "");  // the first, in any case
  size_t slash = work.find('/');
  if (slash != std::string::npos) {
    room = fw::String::Left(work.substr(slash + 1), kMaxRoomCharacters);
    work = StringUtils::hackoffdata(work, "/");
  }
  bool gavePort = work.find(':') != std::string::npos;
  port = kDefaultPort;
  bool portOk = true;
  if (gavePort) {
    std::string text = fw::String::Trim(StringUtils::hackoffdata1(work, ":"));
    portOk = allDigits(text) && text.size() <= 5 && std::stoll(text) >= 1 && std::stoll(text) <= 65535;
    if (portOk) port = std::stoll(text);
  }
  host = fw::String::Trim(StringUtils::hackoffdata(work, ":"));
  if (!portOk || !hostShaped(host)) host.clear();
  return gavePort;
}

int64_t RoomNumber(const std::string& roomText) {
  std::string text = fw::String::Trim(roomText);
  if (!allDigits(text) || text.size() > 5) return 0;
  int64_t n = std::stoll(text);
  return n <= 65535 ? n : 0;
}

std::vector<std::string> NetworkInterfaceAddresses() {
  std::map<unsigned, std::string> byIndex;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    unsigned index = if_nametoindex(a->ifa_name);
    std::string& slot = byIndex[index];
    if (!slot.empty() || !a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    auto* in = reinterpret_cast<sockaddr_in*>(a->ifa_addr);
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) slot = text;
  }
  freeifaddrs(list);
  std::vector<std::string> out;
  for (auto& [index, address] : byIndex) out.push_back(address);
  return out;
}

bool ConnectCancelledByEscape(const std::string& address) {
  if (!EscapeHeld()) return false;
  if (auto current = CurrentConnection ? CurrentConnection() : nullptr)
    current->LogMessage("You've canceled the attempt to connect to " + address);
  return true;
}

std::shared_ptr<ConnectionTarget> ConnectionTabFor(const std::string& address, bool newTab) {
  if (ConnectCancelledByEscape(address)) return nullptr;
  if ((newTab || (AsyncControlKey && AsyncControlKey())) && AppendConnectionTab) AppendConnectionTab();
  auto target = CurrentConnection ? CurrentConnection() : nullptr;
  if (target) target->StopAutoReconnect();
  return target;
}

void newconnection(bool newTab, bool announce, const std::string& address, const std::string& userName,
                   const std::shared_ptr<ConnectionTarget>& connection) {
  if (App.AppLocked) return;
  std::shared_ptr<ConnectionTarget> target = connection ? connection : ConnectionTabFor(address, newTab);
  if (!target) return;

  const void* key = connectionOf(*target);
  if (auto waiting = movesSayingGoodbye.find(key); waiting != movesSayingGoodbye.end()) {
    waiting->second = Move {address, userName, announce};
    return;
  }
  Move move {address, userName, announce};
  if (target->IsConnected() && target->FullyLoggedIn()) {
    movesSayingGoodbye[key] = move;
    target->SendByeAndFlush();
    fw::DoEvents(50);  // lets the good-bye leave before the socket is reused
    move = std::move(movesSayingGoodbye[key]);
    movesSayingGoodbye.erase(key);
    // The user may close the tab or quit meanwhile: neither connects again.
    if (target->Closed() || appIsQuitting) return;
  }
  // A fresh preferences store names the user after the package.
  target->ResetSession(!move.userName.empty() ? move.userName : PrefNameText ? PrefNameText() : PackageName() + " User");

  std::string host, room;
  int64_t port = kDefaultPort;
  parseKeldarUrl(move.address, host, port, room);

  std::vector<std::string> interfaces = NetworkInterfaceAddresses();
  if (!blockList) blockList = std::make_shared<TextMap>();
  if (!interfaces.empty()) (*blockList)[interfaces.front()] = "";
  if (auto hit = blockList->find(host); hit != blockList->end()) host = hit->second;
  else if (loopbackQuad(host)) host.clear();

  target->SetServer(host, port, RoomNumber(room));
  if (move.announce)
    target->LogMessage(Strings::connectingto() + ": " + target->SocketAddress(), fw::Color::RGB(77, 166, 255));
  target->ClearRetryRegistration();
  PerfLog::ConnectStart(target->PerfProbe());
  target->ConnectDNS(true, port);
}

}  // namespace Globals
