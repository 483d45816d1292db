#pragma once
// The job cycle that the download and the post socket share: where a new job goes in a pool,
// which socket an idle one takes work from, leaving the pool, and the answer whose
// credentials prompt was cancelled.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/loop/Loop.h"

namespace TransferPool {

// The socket that takes the next job: a new one while the pool is below its highest index,
// else the one at `next`. `next` then advances over 0 to maxSockets. Only the sockets that
// `dealt` accepts count and are dealt jobs (an extra place that the pool opened is not).
template <class S, class Dealt>
std::shared_ptr<S> Place(std::vector<std::shared_ptr<S>>& pool, uint8_t& next, int64_t maxSockets, Dealt dealt) {
  const auto count = size_t(std::count_if(pool.begin(), pool.end(), [&](const auto& p) { return dealt(*p); }));
  if (int64_t(count) - 1 < maxSockets) {
    auto s = std::make_shared<S>();
    pool.push_back(s);
    next = uint8_t(count);
    return s;
  }
  size_t want = next % count;
  for (const auto& p : pool)
    if (dealt(*p) && want-- == 0) return p;
  return pool.back();
}

template <class S>
std::shared_ptr<S> Place(std::vector<std::shared_ptr<S>>& pool, uint8_t& next, int64_t maxSockets) {
  return Place(pool, next, maxSockets, [](const S&) { return true; });
}

inline void Advance(uint8_t& next, int64_t maxSockets) {
  next = next < maxSockets ? uint8_t(next + 1) : 0;
}

// The first socket of the pool other than self that has a job waiting; a copy of the pool
// is walked, since taking the job may change it.
template <class S>
std::shared_ptr<S> WithWaitingJob(std::vector<std::shared_ptr<S>> pool, const S* self) {
  for (auto& other : pool)
    if (other.get() != self && !other->urlQue.empty()) return other;
  return nullptr;
}

template <class S>
void Remove(std::vector<std::shared_ptr<S>>& pool, const S* self) {
  for (size_t i = pool.size(); i-- > 0;)
    if (pool[i].get() == self) pool.erase(pool.begin() + long(i));
}

// After a cancelled prompt the client still reports that answer as complete; the socket
// drops the job then (takeCancelledAnswer), or on the next turn when no report comes.
template <class S>
void DropAfterCancelledPrompt(S& self, bool& cancelledFlag) {
  cancelledFlag = true;
  std::weak_ptr weak = self.shared_from_this();
  fw::CallLater(0, [weak] {
    if (auto s = std::static_pointer_cast<S>(weak.lock())) s->takeCancelledAnswer();
  });
}

}  // namespace TransferPool
