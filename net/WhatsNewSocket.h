#pragma once
// Fetches the what's-new feed in the user's language and hands the answer, or the failure,
// to the what's-new service once. Never reused.
#include <memory>
#include <string>

#include "net/TimedFetchSocket.h"

class WhatsNewSocket : public TimedFetchSocket {
public:
  // "support/whatsnew/feed-<code>.json" under the service; code from the language override
  // when it is one the feed is written in, else "en".
  static std::string FeedURL(const std::string& languageOverride);
  // Sets the headers the feed is asked with and starts the fetch.
  void Fetch(const std::string& url);

protected:
  void Event_HTTPError(int64_t code) override;
  void Event_HeadersReceived(const HTTPHeaders& headers, int64_t status) override;
  void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                          const std::string& content) override;
};
