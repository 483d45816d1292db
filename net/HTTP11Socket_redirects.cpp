// Following a 301 or 302 on the same socket: the redirecting answer is dropped unread and
// the request goes again, with the same method, headers, body and target file, to the
// location made absolute against the request's URL.
#include <strings.h>

#include "net/HTTP11Socket.h"
#include "net/HTTPText.h"

namespace {
bool IsHTTPurl(const std::string& s) {
  return strncasecmp(s.c_str(), "http://", 7) == 0 || strncasecmp(s.c_str(), "https://", 8) == 0;
}

// "host:port" of an absolute http(s) address; "" when it is none.
std::string Authority(const std::string& url) {
  static const auto kURL = HTTPText::Pattern(R"(^http(s)?://([\w\.-]+)\s*(:(\d+))?)");
  auto m = kURL->Search(url);
  if (!m) return {};
  std::string port = HTTPText::Group(*m, 4);
  if (port.empty()) port = HTTPText::Took(*m, 1) ? "443" : "80";
  std::string host = HTTPText::Group(*m, 2);
  for (auto& c : host) c = char(std::tolower(uint8_t(c)));
  return host + ":" + port;
}
}  // namespace

void HTTP11Socket::_Redirect(const std::string& where) {
  pageHeaders.reset();
  requestHeaders.erase("X-Keldar-Token");
  mPosixSock->Close();
  mUsePosix = false;
  Close();
  Purge();
  ++redirectCount;
  if (redirectCount > kMaxRedirects) {
    _doError(2);
    return;
  }
  std::string scheme = Secure() ? "https" : "http";
  std::string target;
  if (IsHTTPurl(where)) {
    target = where;
  } else if (where.rfind("//", 0) == 0) {
    target = scheme + ":" + where;
  } else {
    std::string origin = scheme + "://" + hostAddress;
    if (httpPort != defaultPort) origin += ":" + std::to_string(httpPort);
    if (where.empty()) {
      // No location to go by: the host's root, not the page that redirected (a loop).
      target = origin + "/";
    } else if (where[0] == '/') {
      target = origin + where;
    } else {
      // Relative to the directory of the current path, as a browser resolves it.
      std::string dir = path.substr(0, path.find_first_of("?#"));
      dir = dir.substr(0, dir.rfind('/') + 1);
      if (dir.empty()) dir = "/";
      target = origin + dir + where;
    }
  }
  // Leaving TLS for a plain connection would expose what the request carries.
  if (Secure() && strncasecmp(target.c_str(), "http://", 7) == 0) {
    Log("http: refusing redirect from https to http: " + target);
    _doError(2);
    return;
  }
  std::string here = hostAddress + ":" + std::to_string(httpPort);
  for (auto& c : here) c = char(std::tolower(uint8_t(c)));
  if (Authority(target) != here) {
    // Credentials and the user's identity the owner set are for this host only.
    requestHeaders.erase("Authorization");
    requestHeaders.erase("Proxy-Authorization");
    requestHeaders.erase("Userkey");
  }
  // A plain request sent on within its own host keeps the address it was asked by: its
  // owner knows the answer by that address.
  const bool keepAddress = !Secure() && !IsHTTPurl(where) && where.rfind("//", 0) != 0;
  // The new place is asked for the whole body, no range goes with it: what an earlier answer
  // of this request (a download being resumed) wrote is written again from the file's start,
  // not followed by the whole body a second time.
  if (currentLength > 0) {
    _closeDataStream();
    currentLength = 0;
  }
  const std::string asked = processingURL;
  _executeRequest(target);
  if (keepAddress && !mResponseTerminated && processingURL == target) processingURL = asked;
}
