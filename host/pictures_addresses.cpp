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
// the chat server of every live room that named it.
struct Naming {
  std::weak_ptr<void> life;
  TheRoom* room;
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

void Remember(TheRoom& room, const std::string& host) {
  auto& queueOf = RoomMediaHooks::Current().FileDownloader;
  HTTPFileManager* queue = queueOf ? queueOf() : nullptr;
  if (!queue) return;
  if (!queue->ConnectAllowed) queue->ConnectAllowed = PictureHostRule();
  auto* rule = queue->ConnectAllowed.target<PictureHostRule>();
  if (!rule) return;
  auto& rooms = (*rule->hosts)[host];
  std::erase_if(rooms, [&](const Naming& n) { return n.life.expired() || n.room == &room; });
  rooms.push_back(Naming {room.TCPDNSSocket::LifeToken(), &room});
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

}  // namespace ScriptPictureAddresses
