// Answering a Basic or Digest challenge: the user is asked (a modal prompt behind the
// PromptCredentials hook), the answer is remembered for the protection space for the run,
// and the request is sent again with it.

#include <strings.h>

#include "net/HTTP11Socket.h"
#include "net/HTTPText.h"

bool HTTP11Socket::_authorization() {
  // The challenge decides, whatever the status it came with.
  if (!pageHeaders) return false;
  auto it = pageHeaders->find("WWW-Authenticate");
  std::string challenge = it == pageHeaders->end() ? std::string() : it->second;
  if (challenge.empty()) return false;
  static const auto kChallenge = HTTPText::Pattern(R"re((Basic|Digest)\s*realm\s*=\s*"([^"]*)"(.*))re");
  auto m = kChallenge->Search(challenge);
  if (!m) return false;
  std::string scheme = HTTPText::Group(*m, 1);
  bool basic = strcasecmp(scheme.c_str(), "Basic") == 0;
  // Basic sends the password readable to anyone on the way: only over TLS.
  if (basic && !Secure()) {
    Log("http: not answering a Basic challenge over a plain connection: " + NetLog::Shown(processingURL));
    return false;
  }
  if (mPrompts >= kMaxPrompts) return false;
  std::string space = location();
  auto found = authentications.find(space);
  std::shared_ptr<HTTPAuth> answer = found != authentications.end() ? found->second : std::make_shared<HTTPAuth>();
  answer->type = scheme;  // as the server wrote it: the answer begins with the same word
  answer->realm = HTTPText::Group(*m, 2);
  answer->digest = HTTPText::Group(*m, 3);
  answer->uri = path;
  answer->method = method;
  std::string url = processingURL;
  fw::FolderItem file = f;
  int64_t gen = mRequestGen;
  Event_Authorizing(url, file, *pageHeaders);
  if (!_isCurrent(gen)) return true;  // the handler ended the request: nothing more of it
  ++mPrompts;
  std::string server = hostAddress + ":" + std::to_string(httpPort);
  // The time the user takes to answer is no stall of the server's.
  _StallWatch(false);
  mFloor.Pause();
  bool confirmed = PromptCredentials && PromptCredentials(server, *answer);
  if (_isCurrent(gen)) mFloor.Resume();
  // The loop ran while the user typed: a request closed or replaced meanwhile is not sent again.
  if (confirmed && !_isCurrent(gen)) return true;
  if (!confirmed && _isCurrent(gen) && !mSecureConn) _StallWatch(true);
  if (confirmed) {
    authentications[location()] = answer;
    mRepeatingForAuth = true;
    try {
      SendRequest(answer->method, url, file);
    } catch (...) {
      mRepeatingForAuth = false;
      throw;
    }
    mRepeatingForAuth = false;
  }
  Event_Authorization(url, file, !confirmed);
  return confirmed || !_isCurrent(gen);
}
