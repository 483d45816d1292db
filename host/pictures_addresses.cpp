#include "host/ScriptPictureAddresses.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Globals.h"
#include "core/ScriptHosts.h"
#include "core/StringUtils.h"
#include "net/HTTPFileManager.h"
#include "platform/base/String.h"
#include "platform/base/TextEncoding.h"
#include "room/TheRoom.h"
#include "room/media/RoomMediaHooks.h"
#include "room/session/SessionHooks.h"

namespace {

// The hosts a room visit may name for its pictures, whatever it holds; past them its new
// hosts are refused until the room is left.
constexpr size_t kMaxHostsPerVisit = 256;

// The rooms whose scripts named a host for a picture. The media queue serves every tab: a
// connection made for a tab keeps to that tab's chat server (RoomMediaHosts::Guard), one of
// no tab is checked for the hosts a script named, each against the chat server of every
// room that named it. A naming lasts while a download of its visit may still start: for
// the visit, and after it while the visit's pictures run.
struct Naming {
  std::weak_ptr<void> life;
  TheRoom* room;
  int64_t visit;
  uint64_t mediaVisit;  // the owner of the visit's downloads in the queue
  std::string server;   // the room's chat server when it named the host, for after the tab
  bool Live() const { return !life.expired() && room->roomVisit == visit; }
  const std::string& Server() const { return life.expired() ? server : room->ResolvedAddress(); }
};

struct Namings {
  std::unordered_map<std::string, std::vector<Naming>> hosts;
  std::unordered_map<uint64_t, size_t> perVisit;  // distinct hosts each visit named
  size_t count = 0, afterPrune = 0;
};

// The tab whose downloads these are, among the open ones; none when no tab owns them.
TheRoom* TabOwning(uint64_t owner) {
  if (!owner) return nullptr;
  for (TheRoom* tab : SessionHooks::Get<SessionHooks::Tabs>().Rooms())
    if (tab && tab->OwnsDownloads(owner)) return tab;
  return nullptr;
}

struct PictureHostRule {
  std::shared_ptr<Namings> namings = std::make_shared<Namings>();
  bool operator()(const std::string& host, const std::string& address, uint64_t owner) const {
    // Whatever names the address (the server's room data, a script, a chat line), a tab's
    // picture or sound reaches this machine or a private network only where its chat server
    // is too, as a server on a home network has it.
    if (TheRoom* tab = TabOwning(owner)) {
      if (Globals::ScriptAddressAllowed(address, tab->ResolvedAddress())) return true;
      Globals::AppendCrashLog("SEC", "room media blocked private address: " + fw::CutUTF8(host, 96) + " -> " + address);
      // Said for the room's own media; the tab's icon and preloads are refused quietly.
      if (tab->InMediaVisit(owner)) tab->RefuseOnce(TheRoom::kPrivateMediaRefusal);
      return false;
    }
    auto it = namings->hosts.find(fw::String::Lowercase(host));
    if (it == namings->hosts.end()) return true;
    for (const Naming& n : it->second) {
      if (Globals::ScriptAddressAllowed(address, n.Server())) continue;
      Globals::AppendCrashLog("SEC", "script picture blocked private address: " + host + " -> " + address);
      return false;
    }
    return true;
  }
};

void GuardQueue(HTTPFileManager& queue) {
  if (!queue.OwnerConnectAllowed) queue.OwnerConnectAllowed = PictureHostRule();
}

HTTPFileManager* Queue() {
  auto& queueOf = RoomMediaHooks::Current().FileDownloader;
  return queueOf ? queueOf() : nullptr;
}

PictureHostRule* RuleOf(bool make) {
  HTTPFileManager* queue = Queue();
  if (!queue) return nullptr;
  if (make) GuardQueue(*queue);
  return queue->OwnerConnectAllowed ? queue->OwnerConnectAllowed.target<PictureHostRule>() : nullptr;
}

bool Spent(const Naming& n, const HTTPFileManager* queue) {
  return !n.Live() && (!queue || queue->QueuedFor(n.mediaVisit, true) == 0);
}

// Namings no download may still use go, and hosts no one names with them.
void Prune(Namings& all) {
  const HTTPFileManager* queue = Queue();
  for (auto it = all.hosts.begin(); it != all.hosts.end();) {
    all.count -= std::erase_if(it->second, [&](const Naming& n) { return Spent(n, queue); });
    it = it->second.empty() ? all.hosts.erase(it) : std::next(it);
  }
  std::unordered_map<uint64_t, size_t> live;
  for (const auto& [host, rooms] : all.hosts)
    for (const Naming& n : rooms)
      if (n.Live()) ++live[n.mediaVisit];
  // A visit already refused stays refused without saying so again.
  for (auto& [visit, named] : live)
    if (auto old = all.perVisit.find(visit); old != all.perVisit.end() && old->second > named) named = old->second;
  all.perVisit = std::move(live);
  all.afterPrune = all.count;
}

bool Remember(TheRoom& room, const std::string& host) {
  auto* rule = RuleOf(true);
  if (!rule) return true;
  Namings& all = *rule->namings;
  // Pruned when the namings have doubled since the last walk, so that a naming costs no
  // walk of everything held.
  if (all.count >= 2 * all.afterPrune + 64) Prune(all);
  const uint64_t visit = room.MediaVisit();
  auto& rooms = all.hosts[host];
  for (const Naming& n : rooms)
    if (n.room == &room && n.mediaVisit == visit && n.Live()) return true;
  size_t& named = all.perVisit[visit];
  if (named >= kMaxHostsPerVisit) {
    if (named++ == kMaxHostsPerVisit)
      room.RefuseOnce("a room may name " + std::to_string(kMaxHostsPerVisit) + " picture hosts in one visit");
    if (rooms.empty()) all.hosts.erase(host);
    return false;
  }
  ++named;
  rooms.push_back(Naming {room.TCPDNSSocket::LifeToken(), &room, room.roomVisit, visit, room.ResolvedAddress()});
  ++all.count;
  return true;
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
  return host == media || Remember(room, host);
}

size_t RememberedHosts() {
  auto* rule = RuleOf(false);
  if (!rule) return 0;
  Prune(*rule->namings);
  return rule->namings->hosts.size();
}

}  // namespace ScriptPictureAddresses

namespace RoomMediaHosts {

void Guard(HTTPFileManager& queue) { GuardQueue(queue); }

}  // namespace RoomMediaHosts
