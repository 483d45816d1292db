#pragma once
// Who is online on this connection's server, who is awaited for a sign-on sound, and the
// last lists the server sent.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/base/MemoryBlock.h"

struct TheRoomStatePresence {
  // Missing until the first user list or log-on notice; dropped at disconnect.
  std::optional<std::set<int64_t>> mOnlineUserIds;
  // More ids than any server has users (a user list of the largest message names fewer):
  // past it the set is emptied and stays so, answering every id online as a missing set
  // does, until the next user list. Dropping ids instead would take the whisper bar's
  // targets who are online off it.
  static constexpr size_t kMaxOnlineUserIds = size_t(1) << 20;
  bool mOnlineUserIdsPastBound = false;
  // User id to the microsecond stamp of its log-on notice.
  std::optional<std::map<int64_t, double>> mSignOnWaiting;
  std::optional<fw::MemoryBlock> UserlistDATA;
  std::vector<int64_t> mAutolistQueue;
};
