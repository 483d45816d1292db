#pragma once
// The bound on what the server's moderation notes ('punish', 'rejpriv') keep by user id. A
// server may name any id, present or not; an entry for an id that is nowhere the user can
// meet it serves nobody until that user appears, so past the bound those go first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

namespace ModerationBound {

// Entries a map reaches before it drops those of ids that are nowhere; past a sweep it may
// grow to twice what it kept.
constexpr size_t kEntries = 4096;
// A gag list longer than this is cut after its last whole kind: every kind a server names,
// each more than twice over, fits.
constexpr size_t kGagTextBytes = 128;

// Before an entry for a new id goes in: when the map has reached its bound, every entry
// whose id kept() does not hold goes.
template <class Value>
void MakeRoom(std::map<int64_t, Value>& entries, size_t& sweepAt, int64_t incoming,
              const std::function<bool(int64_t)>& kept) {
  if (entries.size() < std::max(sweepAt, kEntries) || entries.count(incoming)) return;
  std::erase_if(entries, [&](const auto& entry) { return !kept(entry.first); });
  sweepAt = 2 * entries.size();
}

}  // namespace ModerationBound
