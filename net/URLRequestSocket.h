#pragma once
// One HTTP or HTTPS request through the platform URL connection, reported with the same
// events as the program's own client: Event_PageReceived for every answer (error statuses
// included; the headers are always empty) or Event_Error(-1) for a failure of the transfer.
// An object carries exactly one request: later Get or Post calls are ignored.
//
// Edges:
// - Get and Post never fail inside the call (except the two refusals below); a send that
//   fails is reported 1 ms later.
// - After Close no event of the request arrives. The object may be destroyed from inside
//   its own event; its connection is then kept for a while, since the platform may still
//   be using it.
// - No compressed request bodies and no streaming into a file: those calls raise a
//   RuntimeException at once and start nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/HTTPHeaders.h"
#include "platform/files/FolderItem.h"
#include "platform/loop/Loop.h"

namespace fw {
class URLConnection;
class RuntimeException;
}  // namespace fw

class URLRequestSocket {
public:
  URLRequestSocket();
  virtual ~URLRequestSocket();
  URLRequestSocket(const URLRequestSocket&) = delete;
  URLRequestSocket& operator=(const URLRequestSocket&) = delete;

  int64_t Timeout { 30 };  // seconds without progress

  virtual void SetRequestHeader(const std::string& name, const std::string& value);
  virtual void SetPostContent(const std::string& content, const std::string& contentType, bool compress = false);
  virtual void Post(const std::string& url);
  virtual void Get(const std::string& url, const fw::FolderItem& file = {});
  virtual void Close();

  // Run-time handlers, raised after the virtual events.
  std::function<void(URLRequestSocket&, int64_t code)> OnError;
  std::function<void(URLRequestSocket&, const std::string& url, int64_t status, const HTTPHeaders& headers,
                     const std::string& content)> OnPageReceived;

protected:
  virtual void Event_Error(int64_t code) { (void)code; }
  virtual void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                                  const std::string& content) {
    (void)url; (void)status; (void)headers; (void)content;
  }

private:
  void BeginRequest(const std::string& method, const std::string& url);
  void FailLater();
  void HandleFailTimer();
  void HandleContentReceived(const std::string& url, int64_t status, const std::string& content);
  void HandleError(const fw::RuntimeException& err);
  void Cleanup();
  void RaiseError();

  std::optional<HTTPHeaders> mHeaders;
  std::string mBody;
  std::string mBodyType;
  std::shared_ptr<fw::URLConnection> mConn;
  std::unique_ptr<fw::Timer> mFailTimer;
  // Gone with the socket: an owner may let the socket go from inside its own event, and
  // what the event does next must see that.
  std::shared_ptr<char> mAlive = std::make_shared<char>();
};
