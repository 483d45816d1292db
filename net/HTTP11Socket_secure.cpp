// https without form parts goes through the platform URL connection; its four events are
// turned back into this socket's own response handling, so a subclass sees the same events.
// Connections are never destroyed from inside their own events: a dropped one waits in
// sSecureDropped for five minutes, its request cancelled unless its answer came whole.
#include <execinfo.h>

#include <utility>

#include "net/HTTP11Socket.h"

#include "core/Pref.h"
#include "net/DNS.h"
#include "net/HTTPText.h"
#include "platform/base/Exceptions.h"
#include "platform/net/URLConnection.h"

using HTTPText::Lower;
using HTTPText::Trim;

namespace {
const fw::Color kFailColour = fw::Color::RGB(0xCC, 0x66, 0x00);
}  // namespace

template <typename Work>
void HTTP11Socket::_secureGuard(const char* name, Work work) {
  auto keep = selfRef();
  ++sSecureInEvent;
  try {
    work();
  } catch (const std::exception& e) {
    --sSecureInEvent;
    _SecureNoteEscape(name, e);
    throw;
  } catch (...) {
    --sSecureInEvent;
    throw;
  }
  --sSecureInEvent;
}

void HTTP11Socket::_SecureNoteEscape(const char* handlerName, const std::exception& e) {
  const auto* rt = dynamic_cast<const fw::RuntimeException*>(&e);
  std::string type = rt ? rt->TypeName() : "std::exception";
  std::string number = std::to_string(rt ? rt->ErrorNumber() : 0);
  void* frames[32];
  int n = backtrace(frames, 32);
  std::string stack;
  if (char** names = backtrace_symbols(frames, n)) {
    for (int i = 0; i < n; ++i) stack += (i ? " < " : "") + std::string(names[i]);
    free(names);
  }
  if (stack.size() > 1500) stack.resize(1500);
  Log("https: " + std::string(handlerName) + " for " + NetLog::Shown(processingURL) + " let out " + type + " " + number + " " +
          e.what() + " | " + stack,
      fw::Color::RGB(0xCC, 0, 0));
}

void HTTP11Socket::_SecureRequest() {
  ++mRequestGen;
  mSecureFed = 0;
  mSecureWhole = false;
  mSecureEncoding.clear();
  mSecureMoved = 0;
  // The body counts as the library writes it (the connection's BytesSent).
  mSecureAsked = method.size() + processingURL.size();
  for (const auto& [name, value] : requestHeaders) mSecureAsked += name.size() + value.size() + 4;
  if (!sExtraCAFile.empty()) fw::URLConnection::TrustExtraCAFile(sExtraCAFile);
  auto conn = std::make_shared<fw::URLConnection>();
  conn->OnHeadersReceived = [this](fw::URLConnection& c, const std::string& url, int64_t status) {
    _secureGuard("_SecureHeaders", [&] { _SecureOnHeaders(&c, url, status); });
  };
  conn->OnReceivingProgressed = [this](fw::URLConnection& c, int64_t got, int64_t total, const std::string& data) {
    _secureGuard("_SecureProgress", [&] { _SecureOnProgress(&c, got, total, data); });
  };
  conn->OnContentReceived = [this](fw::URLConnection& c, const std::string& url, int64_t status,
                                   const std::string& body) {
    _secureGuard("_SecureContent", [&] { _SecureOnContent(&c, url, status, body); });
  };
  conn->OnError = [this](fw::URLConnection& c, const fw::RuntimeException& e) {
    _secureGuard("_SecureError", [&] { _SecureOnError(&c, e); });
  };
  for (const auto& [name, value] : requestHeaders) {
    std::string lower = Lower(name);
    // A caller's "Connection: close" holds here too; the library adds its own otherwise.
    if (lower == "host" || (lower == "connection" && Lower(value) != "close") || lower == "accept-encoding" ||
        lower == "content-length" || lower == "content-type")
      continue;
    if (!value.empty()) conn->SetRequestHeader(name, value);
  }
  // Redirects come back here so that our own rules apply to them: no https to http, no
  // credentials or server token to another host.
  conn->SetAllowRedirects(false);
  if (ConnectAllowed) conn->AddressAllowed = ConnectAllowed;
  auto auth = authentications.find(location());
  if (auth != authentications.end()) {
    auth->second->uri = path;
    auth->second->method = method;
    std::string credentials = auth->second->credentials();
    if (!credentials.empty()) conn->SetRequestHeader("Authorization", credentials);
  }
  if (!postContentEncoding.empty()) conn->SetRequestHeader("Content-Encoding", postContentEncoding);
  if (!postContent.empty() || !postContentType.empty())
    conn->SetRequestContent(postContent, postContentType.empty() ? "application/x-www-form-urlencoded" : postContentType);
  // The server-name list applies here as on the plain connections: a listed host and port
  // are asked at the listed address, and the certificate must still name the host.
  std::string target = processingURL;
  const std::string key = Trim(Address()) + ":" + std::to_string(httpPort);
  const std::string listed = Pref::KdnsLookup(key);
  if (const size_t colon = listed.find(':'); listed != key && colon != std::string::npos &&
                                             DNS::isIpAddress(listed.substr(0, colon))) {
    target = "https://" + listed + path;
    conn->SetServerIdentity(Trim(Address()));
    // The address rule hears of the host asked for, as on the plain road, not of the
    // listed address that stands in the request's own.
    if (ConnectAllowed)
      conn->AddressAllowed = [rule = ConnectAllowed, host = Trim(Address())](const std::string&, const std::string& address) {
        return rule(host, address);
      };
    Log("kdns: " + key + " -> " + listed);
  }
  mSecureConn = conn;
  _SecureHold(true);
  // The connect is the connection's own: the floor counts from the send.
  _FloorStart();
  Log("https: " + method + " " + NetLog::Shown(processingURL));
  try {
    conn->Send(method, target, sStallSeconds);
  } catch (const fw::RuntimeException& e) {
    Log("https: Send threw for " + NetLog::Shown(processingURL) + ": " + NetLog::ShownIn(e.Message(), target),
        kFailColour);
    // Reported from the loop, after the call that started the request has returned.
    mFailLater = fw::CallLater(1, [this, self = selfRef(), gen = mRequestGen] {
      if (gen == mRequestGen) _SecureFailLater();
    });
  }
}

void HTTP11Socket::_SecureOnHeaders(fw::URLConnection* conn, const std::string& url, int64_t status) {
  (void)url;
  if (conn != mSecureConn.get() || mResponseTerminated || pageHeaders) return;
  Event_HTTPConnected();
  if (conn != mSecureConn.get()) return;
  std::string head = "HTTP/1.1 " + std::to_string(status) + " -";
  mSecureEncoding.clear();
  for (const auto& [name, value] : conn->ResponseHeaders()) {
    if (Lower(name) == "content-encoding") {
      mSecureEncoding = Lower(Trim(value));
      continue;
    }
    head += "\r\n" + name + ": " + value;
  }
  mSecureMoved += std::exchange(mSecureAsked, 0) + head.size();
  ++mDispatching;
  try {
    _parseHeaders(head);
  } catch (...) {
    --mDispatching;
    throw;
  }
  --mDispatching;
  if (conn == mSecureConn.get() && !mResponseTerminated && !mSecureEncoding.empty() && mSecureEncoding != "identity")
    totalLength = 0;
}

void HTTP11Socket::_SecureOnProgress(fw::URLConnection* conn, int64_t received, int64_t total,
                                     const std::string& data) {
  if (conn != mSecureConn.get()) return;
  if (total > 0 && received >= total && mSecureEncoding.empty()) mSecureWhole = true;
  if (mResponseTerminated || !pageHeaders) return;
  if (totalLength == 0 && total > 0 && mSecureEncoding.empty()) totalLength = uint64_t(total);
  if (!data.empty()) {
    mSecureMoved += data.size();
    mSecureFed += int64_t(data.size());
    _addToBuffer(data, int64_t(data.size()));
  }
}

void HTTP11Socket::_SecureOnContent(fw::URLConnection* conn, const std::string& url, int64_t status,
                                    const std::string& body) {
  if (conn != mSecureConn.get() || mResponseTerminated) return;
  if (!pageHeaders) {
    _SecureOnHeaders(conn, url, status);
    if (conn != mSecureConn.get() || mResponseTerminated) return;
  }
  if (mSecureFed >= int64_t(body.size())) {
    _SecureFinish();
    return;
  }
  std::string tail = body.substr(size_t(mSecureFed));
  mSecureMoved += tail.size();
  mSecureFed = int64_t(body.size());
  _addToBuffer(tail, int64_t(tail.size()));
  if (conn == mSecureConn.get() && !mResponseTerminated) _SecureFinish();
}

void HTTP11Socket::_SecureFinish() {
  if (mResponseTerminated) return;
  _closeDataStream();
  if (!f.IsNil() && !mDiscardBody && currentLength == 0) {
    _doError(102);
    return;
  }
  if (f.IsNil() && mSecureEncoding == "gzip" && pageBuffer && pageBuffer->size() >= 2 &&
      uint8_t((*pageBuffer)[0]) == 31 && uint8_t((*pageBuffer)[1]) == 139 && pageHeaders)
    (*pageHeaders)["Content-Encoding"] = "gzip";
  // No challenge check here: a response that ends with the connection's content, its
  // length never announced, is delivered as it came.
  if (!f.IsNil()) _downloadComplete();
  else _pageReceived();
}

void HTTP11Socket::_SecureOnError(fw::URLConnection* conn, const fw::RuntimeException& error) {
  if (conn != mSecureConn.get() || mResponseTerminated) return;
  std::string text = error.Message().empty() ? error.TypeName() : error.Message();
  Log("https: " + NetLog::Shown(processingURL) + " failed: " + text + " (" + std::to_string(error.ErrorNumber()) + ")", kFailColour);
  _doError(error.ErrorNumber() == kAddressRefused ? kAddressRefused : 102);
}

void HTTP11Socket::_SecureFailLater() {
  if (mSecureConn && !mResponseTerminated) _doError(102);
}
