#pragma once
// The base of the small one-request fetchers: an HTTP client socket whose request must reach
// its outcome within timeoutMs. A request that hangs (a server that accepts and never
// answers, a lookup that never returns) is closed and reported as error -1, so that the
// service waiting on it can go on.
//
// A subclass calls Settle() first in every handler that ends the fetch, and stops there when
// it answers false: a fetch has one outcome, whatever the connection still reports after it
// was closed. Until then the time-out stays armed. Error -1 arrives through Event_HTTPError,
// like every other failure.
#include <cstdint>
#include <string>

#include "net/HTTP11Socket.h"
#include "net/TransferHooks.h"

class TimedFetchSocket : public HTTP11Socket {
public:
  static constexpr int64_t kTimedOut = -1;

  TimedFetchSocket() = default;
  ~TimedFetchSocket() override { mTimeout.Cancel(); }

  int64_t timeoutMs { TransferHooks::fetchTimeoutMs };

  void Get(const std::string& url, const fw::FolderItem& file = {}) override;
  void Post(const std::string& url) override;

protected:
  bool Settle() {
    mTimeout.Cancel();
    if (mSettled) return false;
    mSettled = true;
    return true;
  }

private:
  void arm();
  fw::CallLaterHandle mTimeout;
  bool mSettled { false };
};
