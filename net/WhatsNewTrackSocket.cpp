/*
 * Posts a JSON event and ignores the reply's content. Whatever the outcome, the handlers go
 * through forget, which tells the service to drop this sender once Settle() has returned true.
 */
#include "net/WhatsNewTrackSocket.h"

#include "core/GlobalsHelpers.h"

std::string WhatsNewTrackSocket::TrackURL() { return TransferHooks::whatsNewBase + "support/whatsnew/track.php"; }

void WhatsNewTrackSocket::Send(const std::string& jsonBody) {
  SetPostContent(jsonBody, "application/json", false);
  SetRequestHeader("User-Agent", Globals::UserAgent());
  SetRequestHeader("Connection", "close");
  Post(TrackURL());
}

void WhatsNewTrackSocket::forget() {
  if (!Settle()) return;
  auto keep = shared_from_this();
  TransferHooks::WhatsNewForgetTrackSender(this);
}

void WhatsNewTrackSocket::Event_HTTPError(int64_t) {
  // Taken before forget, whose own reference ends when it returns, because Close() still needs the
  // object.
  auto keep = shared_from_this();
  forget();
  Close();
}

void WhatsNewTrackSocket::Event_HeadersReceived(const HTTPHeaders&, int64_t status) {
  if (status < 400) return;
  auto keep = shared_from_this();
  forget();
  Close();
}

void WhatsNewTrackSocket::Event_PageReceived(const std::string&, int64_t, const HTTPHeaders&, const std::string&) {
  forget();
}
