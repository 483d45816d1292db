#pragma once
// One attempt at one source of the debug-code list: hands the answer, or the failure, back
// to the debug-code lock with the source's index, so that it can ask the next source.
// Never reused.
#include <cstdint>
#include <string>

#include "net/TimedFetchSocket.h"

class DebugAuthSocket : public TimedFetchSocket {
public:
  static constexpr int64_t kSources = 3;

  int64_t SourceIndex { 0 };

  // "varu/codes.json" at source 0, 1 or 2; "" for any other index.
  static std::string SourceURL(int64_t index);
  // Sets the headers the list is asked with and starts the fetch of SourceURL(SourceIndex).
  void Fetch();

protected:
  void Event_HTTPError(int64_t code) override;
  void Event_HeadersReceived(const HTTPHeaders& headers, int64_t status) override;
  void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                          const std::string& content) override;

private:
  void fail();
};
