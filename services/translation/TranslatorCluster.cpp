/*
 * Sends a pending translation to the configured servers or to the user's own engine, and moves on
 * when an attempt fails. SendTranslateRequest chooses the route anew on each attempt, and the
 * socket posts the JSON body and passes the result back. An error raises the server index and
 * enters SendTranslateRequest again, until no server is left and the fallback engine is tried. The
 * request itself carries the state between attempts in its index and flags.
 */
#include "services/translation/TranslatorCluster.h"

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/base/String.h"
#include "services/translation/TranslatorConfig.h"
#include "services/translation/TranslatorFallback.h"
#include "services/translation/TranslatorLanguage.h"
#include "services/translation/TranslatorLog.h"
#include "services/translation/TranslatorQueue.h"
#include "services/translation/TranslatorState.h"

using PendingPtr = std::shared_ptr<PendingTranslation>;

// The socket does not own its request. Null means the request is gone or already completed, so a
// late error cannot start another attempt for it.
std::shared_ptr<PendingTranslation> TranslateRequestSocket::LiveRequest() const {
  auto request = PendingReq.lock();
  return request && !request->Completed ? request : nullptr;
}

void TranslateRequestSocket::SendRequest(const std::string& url, const std::string& body, const PendingPtr& request) {
  // Stored before the post starts, since the event handlers find their request only through this
  // link.
  PendingReq = request;
  SetRequestHeader("Accept", "application/json");
  SetRequestHeader("User-Agent", Globals::UserAgent());
  SetRequestHeader("Connection", "close");
  SetPostContent(body, "application/json", false);
  Post(TranslatorModule::TranslateAddress(url));
}

void TranslateRequestSocket::Event_Error(int64_t code) {
  // Handling the error can start the next attempt, which overwrites the request's Socket with a
  // new one. This reference keeps the present socket alive until the handler returns.
  auto keep = shared_from_this();
  TranslatorModule::OnTranslateError(*this, code, {});
}

void TranslateRequestSocket::Event_PageReceived(const std::string&, int64_t status, const HTTPHeaders&,
                                                const std::string& content) {
  auto keep = shared_from_this();
  // Any status outside 200 to 299, such as 302 or 500, is treated like a transport error and leads
  // to the next server.
  if (status >= 200 && status <= 299) TranslatorModule::OnTranslateReceived(*this, content);
  else TranslatorModule::OnTranslateError(*this, status, content);
}

namespace TranslatorModule {

namespace {
bool OwnEngineSetUp() { return !Pref::translateCustomProvider.empty() && !Pref::translateCustomApiKey.empty(); }

std::string Member(const std::string& name, const std::string& value) { return "\"" + name + "\":\"" + value + "\""; }
}  // namespace

void SendTranslateRequest(const PendingPtr& request) {
  if (!request || request->Completed) return;
  if (OwnEngineSetUp() && !request->CustomEngineTried) {
    // Even with an own engine set up, a chat line that is not private goes to the servers first,
    // provided there are any and OurClusterTried is not set. Everything else goes straight to the
    // own engine.
    if (fw::String::Equals(request->Purpose, "chatlog") && !request->IsPrivate && !request->OurClusterTried && Config &&
        !Config->Servers.empty()) {
      request->ClusterWasDetector = true;  // a line already in the reader's language never reaches the paid engine
    } else {
      SendCustomProviderRequest(request);
      return;
    }
  }
  // With three servers the valid indexes are 0 to 2, so a third failure raises the index to 3 and
  // ends here. A missing configuration takes the same way out.
  if (!Config || request->ServerIndex < 0 || request->ServerIndex >= Config->ServerCount()) {
    TryFallbackEngine(request);
    return;
  }
  const std::string body = BuildTranslateBody(*request);
  auto socket = std::make_shared<TranslateRequestSocket>();
  request->Socket = socket;
  Log("send id=" + std::to_string(request->Id) + " batch=" + std::to_string(request->BatchId) +
      " srv=" + std::to_string(request->ServerIndex) + " " + FlightState());
  socket->SendRequest(Config->Servers[size_t(request->ServerIndex)], body, request);
}

void SendCustomProviderRequest(const PendingPtr& request) {
  if (!request || request->Completed) return;
  // Marked before the engine starts, so if the request comes back to SendTranslateRequest it goes
  // on to the servers and not to this engine again.
  request->CustomEngineTried = true;
  const std::string provider = fw::String::Lowercase(Pref::translateCustomProvider);
  const std::string key = Pref::translateCustomApiKey;
  if (key.empty() || !StartOwnEngine(request, provider, key)) TryFallbackEngine(request);
}

std::string BuildTranslateBody(const PendingTranslation& request) {
  // The codes are escaped as the text is: the target can come from the user's own words.
  std::string body = "{" + Member("q", JSONEscape(request.Text)) + "," + Member("source", JSONEscape(request.SourceLang)) +
                     "," + Member("target", JSONEscape(request.TargetLang)) + "," + Member("format", "text");
  if (Config && !Config->ApiKey.empty()) body += "," + Member("api_key", JSONEscape(Config->ApiKey));
  return body + "}";
}

std::string JSONEscape(const std::string& text) {
  // Backslashes go first, or those added by the later steps would be doubled. The pair \r\n goes
  // before its single characters, so one line break becomes one \n and not two.
  std::string t = fw::String::ReplaceAllB(text, "\\", "\\\\");
  t = fw::String::ReplaceAllB(t, "\"", "\\\"");
  t = fw::String::ReplaceAllB(t, "\r\n", "\\n");
  t = fw::String::ReplaceAllB(t, "\n", "\\n");
  t = fw::String::ReplaceAllB(t, "\r", "\\n");
  t = fw::String::ReplaceAllB(t, "\t", "\\t");
  static const char kHex[] = "0123456789ABCDEF";
  auto escape = [&](std::string& out, unsigned code) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(code >> shift) & 0xF]);
  };
  std::string out;
  out.reserve(t.size());
  for (char32_t c : CodePoints(t)) {
    if (c >= 32 && c <= 126) {
      out.push_back(char(c));
    } else if (c <= 0xFFFF) {
      escape(out, unsigned(c));
    } else {
      // Above 0xFFFF a character needs two escapes, a surrogate pair. For 0x1F600, v is 0xF600: v
      // / 1024 is 0x3D and gives D83D, and the low ten bits are 0x200 and give DE00.
      const unsigned v = unsigned(c) - 0x10000;
      escape(out, 0xD800 + v / 1024);
      escape(out, 0xDC00 + (v & 0x3FF));
    }
  }
  return out;
}

std::string TranslateAddress(const std::string& base) {
  // Both "base" and "base/" give "base/translate", so a configured address may end in a slash or
  // not.
  return base + (!base.empty() && base.back() == '/' ? "" : "/") + "translate";
}

void AdvanceTranslateServer(const PendingPtr& request) {
  if (!request) return;
  ++request->ServerIndex;
  SendTranslateRequest(request);
}

void OnTranslateError(TranslateRequestSocket& socket, int64_t, const std::string&) {
  if (auto request = socket.LiveRequest()) AdvanceTranslateServer(request);
}

}  // namespace TranslatorModule
