// Who is online on this connection's server, which user ids are ours on other tabs, and
// the sign-on sounds.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/SignOnKey.h"
#include "platform/loop/Loop.h"
#include "room/session/SessionHooks.h"
#include "room/TheRoom.h"

namespace {

// Tracks which user ids are online and plays a sound when an awaited user arrives or the wait runs
// out. The server's user list replaces the online set, and single log-on and log-off marks adjust
// it in between. A missing or empty set means unknown, so IsUserOnlineGlobally answers yes.
// Sign-on waits are stamped per id: an arrival takes its entry out and plays one sound, otherwise
// the delayed check removes it and plays another.
constexpr int64_t kSignOnCheckMs = 2000;
// Slightly below the check delay, so a check running 2,000,000 microseconds after its notice finds
// that entry old enough even with some timer jitter.
constexpr double kSignOnAgeUs = 1900000;

// Every id the set takes comes through here, so that its bound holds on every path.
void addOnline(TheRoomStatePresence& s, int64_t userId) {
  if (s.mOnlineUserIdsPastBound) return;
  // An id already in a full set passes, as it adds nothing.
  if (s.mOnlineUserIds->size() >= TheRoomStatePresence::kMaxOnlineUserIds && !s.mOnlineUserIds->count(userId)) {
    s.mOnlineUserIds.emplace();
    s.mOnlineUserIdsPastBound = true;
    Globals::DebugLogCat(Globals::NET,
                         "online set past " + std::to_string(TheRoomStatePresence::kMaxOnlineUserIds) +
                             " ids: every user counts as online until the next user list",
                         fw::Color::RGB(0, 0xFF, 0));
    return;
  }
  s.mOnlineUserIds->insert(userId);
}

}  // namespace

void TheRoom::MarkUserOnline(int64_t userId) {
  if (userId <= 0) return;
  if (!mOnlineUserIds) {
    mOnlineUserIds.emplace();
    mOnlineUserIdsPastBound = false;
  }
  addOnline(*this, userId);
}

// Without a set there is nothing to erase, and none is created: one made here would wrongly count
// as a received list.
void TheRoom::MarkUserOffline(int64_t userId) {
  if (userId <= 0 || !mOnlineUserIds) return;
  mOnlineUserIds->erase(userId);
}

void TheRoom::PopulateOnlineFromUserList(const std::optional<fw::MemoryBlock>& message) {
  if (!message) return;
  const fw::MemoryBlock& m = *message;
  mOnlineUserIds.emplace();
  mOnlineUserIdsPastBound = false;
  for (const int64_t id : UserListIds(m)) addOnline(*this, id);
}

std::vector<int64_t> TheRoom::UserListIds(const fw::MemoryBlock& m) {
  std::vector<int64_t> ids;
  if (m.Size() < 12) return ids;
  const int64_t count = m.Int32Value(8);
  int64_t at = 12;
  // A count that runs past the end stops at the last whole record head.
  for (int64_t i = 0; i < count && at + 9 <= m.Size(); ++i) {
    ids.push_back(m.Int32Value(at));
    const int64_t n = m.UInt8Value(at + 8);
    // A record is 8 bytes, a length byte and n bytes of text, padded to a multiple of four: n = 3
    // advances 12 bytes, n = 5 advances 12 + 5 - 1 = 16.
    at += 12 + n - (n % 4);
  }
  return ids;
}

// Unlike IsUserOnlineGlobally, a missing online set does not vouch for an id here; it must be
// found in one of the sources.
bool TheRoom::ModerationKept(int64_t userId, const std::set<int64_t>& listed) {
  return userId == currentUserId || getUser(userId) || (mOnlineUserIds && mOnlineUserIds->count(userId)) ||
         listed.count(userId);
}

// The server's user list is read when a sweep first asks, once for the sweep: a note that
// finds room in its map asks nothing, and on a big server reading the list is the cost.
std::function<bool(int64_t)> TheRoom::ModerationKeeper(int64_t incoming) {
  // Shared, so that copies of the returned function use the same single reading of the list.
  auto listed = std::make_shared<std::optional<std::set<int64_t>>>();
  return [this, incoming, listed](int64_t id) {
    if (id == incoming) return true;
    if (!*listed) {
      listed->emplace();
      if (UserlistDATA)
        for (const int64_t listedId : UserListIds(*UserlistDATA)) (*listed)->insert(listedId);
    }
    return ModerationKept(id, **listed);
  };
}

bool TheRoom::IsUserOnlineGlobally(int64_t userId) {
  if (userId < 1) return false;
  if (getUser(userId)) return true;
  if (!mOnlineUserIds || mOnlineUserIds->empty()) return true;
  return mOnlineUserIds->count(userId) != 0;
}

bool TheRoom::IsMyOwnActiveConnection(int64_t userId) {
  if (userId <= 0) return false;
  for (TheRoom* room : SessionHooks::Get<SessionHooks::Tabs>().Rooms())
    if (room != nullptr && room != this && room->currentUserId == userId) return true;
  return false;
}

bool TheRoom::SignOnAnyRoomHere() {
  if (!Pref::signOnSoundAnyRoom) return false;
  if (!Pref::signOnSoundOnlyChosen) return true;
  const std::string& chosen = Pref::signOnSoundKeldars;
  const std::string key = SignOnKey::Of(Kaddy, Kport);
  size_t start = 0;
  // The last line needs no newline: its end is the text's size, and the next start lies past it.
  while (start <= chosen.size()) {
    size_t end = chosen.find('\n', start);
    if (end == std::string::npos) end = chosen.size();
    const std::string line = chosen.substr(start, end - start);
    // Only the part before a tab is compared; a line without one is compared whole.
    if (line.substr(0, line.find('\t')) == key) return true;
    start = end + 1;
  }
  return false;
}

void TheRoom::SignOnSoundWait(int64_t userId) {
  if (!mSignOnWaiting) mSignOnWaiting.emplace();
  (*mSignOnWaiting)[userId] = fw::Microseconds();
  // Each notice starts its own check. A second notice one second later renews the stamp, so the
  // first check finds an age of one second and leaves the entry to the second check.
  later(kSignOnCheckMs, [this] { SignOnSoundDue(); });
}

void TheRoom::SignOnSoundArrived(int64_t userId) {
  // An id no longer waiting stays silent, so an arrival after the check plays no second sound.
  if (!mSignOnWaiting || mSignOnWaiting->erase(userId) == 0) return;
  SessionHooks::Get<SessionHooks::Sounds>().PlayInternalSound("SignOn");
}

void TheRoom::SignOnSoundDue() {
  if (mDestroyed || !mSignOnWaiting) return;
  const double now = fw::Microseconds();
  bool due = false;
  for (auto it = mSignOnWaiting->begin(); it != mSignOnWaiting->end();) {
    if (now - it->second >= kSignOnAgeUs) {
      it = mSignOnWaiting->erase(it);
      due = true;
    } else {
      ++it;
    }
  }
  // Several entries falling due together give one sound.
  if (!due) return;
  auto& sounds = SessionHooks::Get<SessionHooks::Sounds>();
  sounds.PlayInternalSound(sounds.InternalSoundExists("SignOnOtherRoom") ? "SignOnOtherRoom" : "SignOn");
}
