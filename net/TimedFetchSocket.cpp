#include "net/TimedFetchSocket.h"

void TimedFetchSocket::arm() {
  mTimeout.Cancel();
  mSettled = false;
  // The destructor cancels the call, so a plain pointer is safe here.
  mTimeout = fw::CallLater(timeoutMs, [this] {
    if (mSettled) return;
    auto keep = shared_from_this();
    Close();
    ShutDown(false);
    Event_HTTPError(kTimedOut);
    _HoldWhileInFlight(false);
    _SecureHold(false);
  });
}

void TimedFetchSocket::Get(const std::string& url, const fw::FolderItem& file) {
  arm();
  HTTP11Socket::Get(url, file);
}

void TimedFetchSocket::Post(const std::string& url) {
  arm();
  HTTP11Socket::Post(url);
}
