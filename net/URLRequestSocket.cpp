/*
 * Carries one request over a platform URL connection and turns its callbacks into this class's
 * events. Headers and body are only stored until Get or Post, which copies them to the connection,
 * so they must be set before that call. An answer, a reported error or a failed send each run
 * Cleanup first and then raise the virtual event, followed by the run-time handler. Cleanup cuts
 * the callbacks but keeps the connection object, which also marks the request as used.
 */
#include "net/URLRequestSocket.h"

#include "net/HTTP11Socket.h"
#include "net/NetLog.h"
#include "net/URLConnectionLinger.h"
#include "platform/base/Exceptions.h"
#include "platform/net/URLConnection.h"

namespace {
void Log(const std::string& text) { NetLog::Line(text, fw::Color::RGB(0xCC, 0x66, 0x00)); }
}  // namespace

URLRequestSocket::URLRequestSocket() = default;

URLRequestSocket::~URLRequestSocket() {
  Cleanup();
  // The callbacks are already cut, so the lingering connection cannot reach this destroyed socket.
  if (mConn) LingerURLConnection(std::move(mConn));
}

void URLRequestSocket::SetRequestHeader(const std::string& name, const std::string& value) {
  if (!mHeaders) mHeaders.emplace();
  (*mHeaders)[name] = value;
}

void URLRequestSocket::SetPostContent(const std::string& content, const std::string& contentType, bool compress) {
  if (compress) throw fw::RuntimeException("URLRequestSocket has no gzip request bodies");
  mBody = content;
  mBodyType = contentType;
}

void URLRequestSocket::Post(const std::string& url) { BeginRequest("POST", url); }

void URLRequestSocket::Get(const std::string& url, const fw::FolderItem& file) {
  if (!file.IsNil()) throw fw::RuntimeException("URLRequestSocket cannot stream a response to a file");
  BeginRequest("GET", url);
}

void URLRequestSocket::Close() { Cleanup(); }

void URLRequestSocket::BeginRequest(const std::string& method, const std::string& url) {
  // mConn is not reset by Close or after an outcome, so this test also holds once the request is
  // over.
  if (mConn) return;  // one request per object
  // The CA file the environment names is trusted here as on the program's other https paths.
  if (!HTTP11Socket::sExtraCAFile.empty()) {
    try {
      fw::URLConnection::TrustExtraCAFile(HTTP11Socket::sExtraCAFile);
    } catch (const fw::RuntimeException& e) {
      // A CA file that cannot be loaded is only logged; the request goes on without it.
      Log("[url] " + e.Message());
    }
  }
  mConn = std::make_shared<fw::URLConnection>();
  mConn->OnContentReceived = [this](fw::URLConnection&, const std::string& u, int64_t status, const std::string& body) {
    HandleContentReceived(u, status, body);
  };
  mConn->OnError = [this](fw::URLConnection&, const fw::RuntimeException& e) { HandleError(e); };
  if (mHeaders)
    for (const auto& [name, value] : *mHeaders) mConn->SetRequestHeader(name, value);
  // An empty body is not passed on, and its content type is dropped with it.
  if (!mBody.empty()) mConn->SetRequestContent(mBody, mBodyType);
  try {
    mConn->Send(method, url, Timeout);
  } catch (const fw::RuntimeException& e) {
    Log("[url] Send threw for " + NetLog::Shown(url) + ": " + NetLog::ShownIn(e.Message(), url));
    // The caller is still inside Get or Post here, so the error event has to wait for the timer.
    FailLater();
  }
}

void URLRequestSocket::FailLater() {
  // One pending failure is enough. Should the connection report an error of its own first, Cleanup
  // switches the timer off and the failure is raised once.
  if (mFailTimer) return;
  mFailTimer = std::make_unique<fw::Timer>();
  mFailTimer->Action = [this](fw::Timer&) { HandleFailTimer(); };
  mFailTimer->SetPeriod(1);
  mFailTimer->SetRunMode(fw::Timer::Mode::Single);
}

void URLRequestSocket::HandleFailTimer() {
  Cleanup();
  RaiseError();
}

void URLRequestSocket::HandleContentReceived(const std::string& url, int64_t status, const std::string& content) {
  // Runs before the events, so a handler that closes or destroys the socket finds the callbacks
  // already cut.
  Cleanup();
  HTTPHeaders none;
  // Held as a local, because after the event the members may no longer exist; only this copy can
  // still be asked.
  const std::weak_ptr<char> alive = mAlive;
  Event_PageReceived(url, status, none, content);
  if (alive.expired()) return;  // the event's handler let this socket go
  if (OnPageReceived) OnPageReceived(*this, url, status, none, content);
}

void URLRequestSocket::HandleError(const fw::RuntimeException& err) {
  std::string message = err.Message().empty() ? "(no message)" : err.Message();
  Log("[url] error: " + message);
  Cleanup();
  RaiseError();
}

void URLRequestSocket::RaiseError() {
  const std::weak_ptr<char> alive = mAlive;
  Event_Error(-1);
  if (alive.expired()) return;  // the event's handler let this socket go
  if (OnError) OnError(*this, -1);
}

// May run repeatedly: after an outcome, from Close and again from the destructor. It finds nothing
// left to do the second time.
void URLRequestSocket::Cleanup() {
  if (mConn) {
    mConn->OnContentReceived = nullptr;
    mConn->OnError = nullptr;
  }
  if (mFailTimer) {
    mFailTimer->SetRunMode(fw::Timer::Mode::Off);
    // Not destroyed here: this may run inside the timer's own action.
    auto timer = std::move(mFailTimer);
    // The empty call only owns the timer, which is freed when the loop has finished with the call.
    fw::CallLater(0, [t = std::shared_ptr<fw::Timer>(std::move(timer))] {});
  }
}
