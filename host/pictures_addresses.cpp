#include "host/ScriptPictureAddresses.h"

#include <map>
#include <memory>
#include <vector>

#include "core/Globals.h"
#include "core/ScriptHosts.h"
#include "core/StringUtils.h"
#include "net/HTTPFileManager.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "room/media/RoomMediaHooks.h"

namespace {

// The rooms whose scripts named a host for a picture. The media queue serves every tab and
// the servers' own pictures too: only connections to those hosts are checked, each against
// the chat server of every live room that named it. A naming lasts for the room visit its
// picture belongs to: a host goes once no room still in that visit names it.
struct Naming {
  std::weak_ptr<void> life;
  TheRoom* room;
  int64_t visit;
  bool Live() const { return !life.expired() && room->roomVisit == visit; }
};
using Namings = std::map<std::string, std::vector<Naming>>;

struct PictureHostRule {
  std::shared_ptr<Namings> hosts = std::make_shared<Namings>();
  bool operator()(const std::string& host, const std::string& address) const {
    auto it = hosts->find(fw::String::Lowercase(host));
    if (it == hosts->end()) return true;
    for (const Naming& n : it->second) {
      if (n.life.expired() || Globals::ScriptAddressAllowed(address, n.room->ResolvedAddress())) continue;
      Globals::AppendCrashLog("SEC", "script picture blocked private address: " + host + " -> " + address);
      return false;
    }
    return true;
  }
};

PictureHostRule* RuleOf(bool make) {
  auto& queueOf = RoomMediaHooks::Current().FileDownloader;
  HTTPFileManager* queue = queueOf ? queueOf() : nullptr;
  if (!queue) return nullptr;
  if (!queue->ConnectAllowed && make) queue->ConnectAllowed = PictureHostRule();
  return queue->ConnectAllowed ? queue->ConnectAllowed.target<PictureHostRule>() : nullptr;
}

// Namings of closed tabs and of rooms left go, and hosts no one names with them. The map
// holds no more than the pictures admitted in the visits under way, so a walk costs less
// than the download each admitted picture starts.
void Prune(Namings& hosts) {
  for (auto it = hosts.begin(); it != hosts.end();) {
    std::erase_if(it->second, [](const Naming& n) { return !n.Live(); });
    it = it->second.empty() ? hosts.erase(it) : std::next(it);
  }
}

void Remember(TheRoom& room, const std::string& host) {
  auto* rule = RuleOf(true);
  if (!rule) return;
  Prune(*rule->hosts);
  auto& rooms = (*rule->hosts)[host];
  std::erase_if(rooms, [&](const Naming& n) { return n.room == &room; });
  rooms.push_back(Naming {room.TCPDNSSocket::LifeToken(), &room, room.roomVisit});
}

}  // namespace

namespace ScriptPictureAddresses {

bool Admit(TheRoom& room, const std::string& text, const char* keyword) {
  if (!StringUtils::isHTTPurl(text)) return true;
  const std::string media = Globals::ScriptHostOf(room.serverhttp);
  if (!Globals::IsAllowedScriptHost(text, media)) {
    Globals::AppendCrashLog("SEC", std::string(keyword) + " blocked private host: " + fw::String::Left(text, 96));
    return false;
  }
  const std::string host = Globals::ScriptHostOf(text);
  if (host != media) Remember(room, host);
  return true;
}

size_t RememberedHosts() {
  auto* rule = RuleOf(false);
  if (!rule) return 0;
  Prune(*rule->hosts);
  return rule->hosts->size();
}

}  // namespace ScriptPictureAddresses
