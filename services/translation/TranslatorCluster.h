#pragma once
// One request to the maker's translation cluster: the server by the request's index, the
// JSON body written by hand, failover from server to server, and the choice of the user's
// own engine before or after the cluster; then the judging of the cluster's answer, with
// the text comparisons that judging and the delivery share.
//
// Edges:
// - A socket serves one attempt. Its events find their request through PendingReq, which
//   release clears, so an answer arriving after the reaper or another engine changes nothing.
// - Answer handling may send the request again (next server, own engine, another source
//   language) from inside the socket's own event.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/URLRequestSocket.h"

class PendingTranslation;

// One attempt at one cluster server. Made with std::make_shared: an event may replace the
// request's Socket and so drop the last other reference, and keeps itself alive until it returns.
class TranslateRequestSocket : public URLRequestSocket,
                               public std::enable_shared_from_this<TranslateRequestSocket> {
public:
  std::weak_ptr<PendingTranslation> PendingReq;
  // The request, while it is not released and not completed; else null.
  std::shared_ptr<PendingTranslation> LiveRequest() const;
  void SendRequest(const std::string& url, const std::string& body, const std::shared_ptr<PendingTranslation>& request);

protected:
  void Event_Error(int64_t code) override;
  void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                          const std::string& content) override;
};

namespace TranslatorModule {

// ---- the request
void SendTranslateRequest(const std::shared_ptr<PendingTranslation>& request);
void SendCustomProviderRequest(const std::shared_ptr<PendingTranslation>& request);
// The own engine's socket for "deepl", "openai" or "google", held in FallbackSocket and
// sent; false (nothing sent) for any other name.
bool StartOwnEngine(const std::shared_ptr<PendingTranslation>& request, const std::string& provider,
                    const std::string& key);
std::string BuildTranslateBody(const PendingTranslation& request);
// Plain ASCII inside a JSON string: \\ \" \n \t, and \uXXXX (surrogate pairs above U+FFFF).
std::string JSONEscape(const std::string& text);
// The server's base address, then "/" unless it ends with one, then "translate".
std::string TranslateAddress(const std::string& base);
void AdvanceTranslateServer(const std::shared_ptr<PendingTranslation>& request);
void OnTranslateError(TranslateRequestSocket& socket, int64_t code, const std::string& body);

// ---- the answer
void OnTranslateReceived(TranslateRequestSocket& socket, const std::string& body);
std::string ParseTranslatedText(const std::string& body);
std::string ParseDetectedLanguage(const std::string& body);
bool IsSameLanguage(const std::string& a, const std::string& b);
// Ten equal characters in a row (letter case ignored; a space breaks the run).
bool IsDegenerate(const std::string& text);
std::string normalizeForCompare(const std::string& text);
bool essentiallyEqual(const std::string& a, const std::string& b);
std::vector<std::string> CompareWords(const std::string& text);
bool OneWordApart(const std::string& translation, const std::string& source);

}  // namespace TranslatorModule
