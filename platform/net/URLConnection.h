#pragma once
// An asynchronous HTTP or HTTPS request on the event loop. TLS is verified by the system's
// CAs (plus an extra CA file, see TrustExtraCAFile). Redirects are followed unless
// switched off, in which case the redirect answer itself is delivered.
//
// Edges:
// - Send() returns at once; every event arrives later on the loop, never inside Send.
// - Per request: HeadersReceived once, ReceivingProgressed for each piece of the body, then
//   either ContentReceived with the whole body (for every status, 404 included) or Error
//   (transport, TLS, time-out). Nothing follows ContentReceived or Error.
// - After Cancel(), a new Send() or destruction, no event of the earlier request comes.
//   A handler may cancel, resend or destroy the connection.
// - A request ended before its whole answer (by Cancel, Send, destruction, the time-out or
//   the body limit) closes its network connection without waiting for the host, even one
//   that has stopped reading what was sent.
// - The time-out counts seconds without progress (connecting, sending, waiting, receiving); a
//   server sending a byte now and then keeps it from running out, which the optional
//   limit on the whole request's time does not allow.
// - With a body limit, a body passing it ends the request in Error (kAnswerTooLarge)
//   as soon as it does: nothing past the limit is kept.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Exceptions.h"

namespace fw {

class URLConnection {
public:
  URLConnection();
  virtual ~URLConnection();
  URLConnection(const URLConnection&) = delete;
  URLConnection& operator=(const URLConnection&) = delete;

  // Replaces an earlier value of the same name; kept for later requests of this object.
  void SetRequestHeader(const std::string& name, const std::string& value);
  void SetRequestContent(const std::string& content, const std::string& mimeType);
  bool AllowRedirects() const { return allowRedirects_; }
  void SetAllowRedirects(bool allow) { allowRedirects_ = allow; }
  // The host name the server's certificate must name, when the address asked is another
  // (a name reached at an address a local name list gives); empty: the address's own host.
  void SetServerIdentity(const std::string& host) { identity_ = host; }
  // Largest body a request of this object takes; 0: no limit.
  void SetBodyLimit(int64_t bytes) { bodyLimit_ = bytes; }
  // Seconds a request of this object may take in all, however it progresses; 0: no limit.
  void SetTotalTimeLimit(int64_t seconds) { totalLimit_ = seconds; }
  static constexpr int64_t kAnswerTooLarge = 1012;

  // Starts the request, cancelling one under way. timeoutSeconds <= 0: no time-out.
  // Throws InvalidArgumentException for an address that is not an http or https URL.
  void Send(const std::string& method, const std::string& url, int64_t timeoutSeconds);
  void Cancel();
  bool Busy() const;
  // The request body's bytes written to the network so far by the request under way (a
  // resent request counts again); 0 when none is.
  int64_t BytesSent() const;

  // Of the latest response, in the order received; set when HeadersReceived is raised.
  const std::vector<std::pair<std::string, std::string>>& ResponseHeaders() const { return responseHeaders_; }
  std::string ResponseHeader(const std::string& name) const;  // "" when absent
  int64_t HTTPStatusCode() const { return status_; }

  // When set, asked at each connection a request opens (redirects and retries included),
  // with the URL's host and the resolved address it is about to use; false passes that
  // address over before anything is sent, and the name's next address is tried: with none
  // left the request ends in Error with kAddressRefused. Such requests never reuse a
  // kept-alive connection, which no one asked this rule about, and the connection each
  // opens is closed when it ends, answered or not, so none is left idle.
  std::function<bool(const std::string& host, const std::string& address)> AddressAllowed;
  static constexpr int64_t kAddressRefused = 1010;

  // Process-wide: certificates that chain to this CA (PEM) are trusted as well. For tests.
  static void TrustExtraCAFile(const std::string& pemPath);

  virtual void Event_HeadersReceived(const std::string& url, int64_t status) { (void)url; (void)status; }
  // totalBytes is the announced Content-Length (of the body as sent, before any content
  // decoding), -1 when none was announced.
  virtual void Event_ReceivingProgressed(int64_t bytesReceived, int64_t totalBytes, const std::string& newData) {
    (void)bytesReceived; (void)totalBytes; (void)newData;
  }
  virtual void Event_ContentReceived(const std::string& url, int64_t status, const std::string& content) {
    (void)url; (void)status; (void)content;
  }
  virtual void Event_Error(const RuntimeException& error) { (void)error; }

  // Handlers attached at run time; they run after the virtual event.
  std::function<void(URLConnection&, const std::string&, int64_t)> OnHeadersReceived;
  std::function<void(URLConnection&, int64_t, int64_t, const std::string&)> OnReceivingProgressed;
  std::function<void(URLConnection&, const std::string&, int64_t, const std::string&)> OnContentReceived;
  std::function<void(URLConnection&, const RuntimeException&)> OnError;

  struct Request;

private:
  friend struct Request;
  std::vector<std::pair<std::string, std::string>> requestHeaders_;
  std::string content_;
  std::string contentType_;
  bool hasContent_ { false };
  bool allowRedirects_ { true };
  int64_t bodyLimit_ { 0 };
  int64_t totalLimit_ { 0 };
  std::string identity_;
  std::shared_ptr<Request> current_;
  std::vector<std::pair<std::string, std::string>> responseHeaders_;
  int64_t status_ { 0 };
};

}  // namespace fw
