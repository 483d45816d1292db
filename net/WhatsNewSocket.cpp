/*
 * Gets the what's-new feed and passes its text, or word of a failure, to TransferHooks. Each
 * handler goes on only if Settle() returns true, and holds the socket while the hook runs.
 */
#include "net/WhatsNewSocket.h"

#include "core/GlobalsHelpers.h"

#include "net/HTTPText.h"

std::string WhatsNewSocket::FeedURL(const std::string& languageOverride) {
  std::string code = HTTPText::Lower(languageOverride);
  bool known = false;
  // Only these codes reach the address: "DE" gives feed-de.json, an empty override feed-en.json.
  for (const char* c : { "en", "es", "de", "ru", "fr", "it", "tr" }) known = known || code == c;
  return TransferHooks::whatsNewBase + "support/whatsnew/feed-" + (known ? code : "en") + ".json";
}

void WhatsNewSocket::Fetch(const std::string& url) {
  SetRequestHeader("User-Agent", Globals::UserAgent());
  SetRequestHeader("Connection", "close");
  Get(url);
}

void WhatsNewSocket::Event_HTTPError(int64_t) {
  if (!Settle()) return;
  auto keep = shared_from_this();
  TransferHooks::WhatsNewFetchFailed();
  Close();
}

void WhatsNewSocket::Event_HeadersReceived(const HTTPHeaders&, int64_t status) {
  if (status < 400) return;
  if (!Settle()) return;
  auto keep = shared_from_this();
  TransferHooks::WhatsNewFetchFailed();
  Close();
}

void WhatsNewSocket::Event_PageReceived(const std::string&, int64_t status, const HTTPHeaders&,
                                        const std::string& content) {
  if (!Settle()) return;
  auto keep = shared_from_this();
  // An empty body or a status other than 200 counts as a failure.
  if (status == 200 && !content.empty()) TransferHooks::WhatsNewFetchSucceeded(content);
  else TransferHooks::WhatsNewFetchFailed();
}
