#include "net/DebugAuthSocket.h"

#include "core/GlobalsHelpers.h"

std::string DebugAuthSocket::SourceURL(int64_t index) {
  if (index < 0 || index >= kSources) return {};
  return TransferHooks::debugCodeSources[index] + "varu/codes.json";
}

void DebugAuthSocket::Fetch() {
  SetRequestHeader("User-Agent", Globals::UserAgent());
  SetRequestHeader("Connection", "close");
  Get(SourceURL(SourceIndex));
}

// Leaves the lock's list and closes before the next source is asked.
void DebugAuthSocket::fail() {
  if (!Settle()) return;
  auto keep = shared_from_this();
  const int64_t index = SourceIndex;
  TransferHooks::DebugAuthForgetFetcher(this);
  Close();
  TransferHooks::DebugAuthFetchFailed(index);
}

void DebugAuthSocket::Event_HTTPError(int64_t) { fail(); }

void DebugAuthSocket::Event_HeadersReceived(const HTTPHeaders&, int64_t status) {
  if (status >= 400) fail();
}

void DebugAuthSocket::Event_PageReceived(const std::string&, int64_t status, const HTTPHeaders&,
                                         const std::string& content) {
  if (!Settle()) return;
  auto keep = shared_from_this();
  const int64_t index = SourceIndex;
  if (status == 200 && !content.empty()) TransferHooks::DebugAuthFetchSuccess(content, index);
  else TransferHooks::DebugAuthFetchFailed(index);
  TransferHooks::DebugAuthForgetFetcher(this);
}
