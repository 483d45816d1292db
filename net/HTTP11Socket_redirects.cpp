// Following a 301 or 302 on the same socket: the redirecting answer is dropped unread and
// the request goes again, with the same method, headers, body and target file, to the
// location made absolute against the request's URL.
#include <regex>
#include <strings.h>

#include "net/HTTP11Socket.h"

namespace {
bool IsHTTPurl(const std::string& s) {
  return strncasecmp(s.c_str(), "http://", 7) == 0 || strncasecmp(s.c_str(), "https://", 8) == 0;
}

// "host:port" of an absolute http(s) address; "" when it is none.
std::string Authority(const std::string& url) {
  static const std::regex kURL(R"(^http(s)?://([\w\.-]+)\s*(:(\d+))?)", std::regex::icase);
  std::smatch m;
  if (!std::regex_search(url, m, kURL)) return {};
  std::string port = m[4].matched && m[4].length() ? m[4].str() : (m[1].matched ? "443" : "80");
  std::string host = m[2].str();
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
    if (!where.empty() && where[0] == '/') {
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
    // Credentials the owner set are for this host only.
    requestHeaders.erase("Authorization");
    requestHeaders.erase("Proxy-Authorization");
  }
  _executeRequest(target);
}
