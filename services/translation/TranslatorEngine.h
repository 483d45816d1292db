#pragma once
// The common shape of the four engine requests (MyMemory, DeepL, Google, OpenAI): one
// URLRequestSocket per attempt, held by its request's FallbackSocket, holding the request
// back through PendingReq. ReleaseRequest clears PendingReq, so a late answer finds no
// request and is dropped.
//
// Edges:
// - An event may replace the request's FallbackSocket and so drop the last other reference
//   to this socket; each event keeps the socket alive until it returns.
// - Sockets are made with std::make_shared (the events rely on shared_from_this).
#include <memory>
#include <string>

#include "net/URLRequestSocket.h"
#include "services/translation/TranslatorState.h"

class TranslatorEngineSocket : public URLRequestSocket,
                               public std::enable_shared_from_this<TranslatorEngineSocket> {
public:
  std::weak_ptr<PendingTranslation> PendingReq;

  // The engine's name in log lines and refusal keys: "mymemory", "deepl", "google", "openai".
  virtual const char* EngineName() const = 0;

protected:
  // Status 200..299 goes to OnAnswer, any other status and the error event to OnFailure.
  void Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                          const std::string& content) final;
  void Event_Error(int64_t code) final;
  virtual void OnAnswer(const std::string& body) = 0;
  virtual void OnFailure(int64_t code, const std::string& body) = 0;
};

// The request's engine socket, when it is one of ours; else null.
TranslatorEngineSocket* EngineSocketOf(const PendingTranslation& request);

namespace fw { class JSONItem; }

namespace TranslatorModule {

// A setting's base address and a path, with one "/" between them.
std::string EngineAddress(const std::string& base, const std::string& path);
// The headers every engine request ends with: Accept, User-Agent, Connection.
void SetCommonEngineHeaders(URLRequestSocket& socket);
// The request when it still waits for an answer; null when released or completed.
PendingRef LiveRequestOf(const TranslatorEngineSocket& socket);
// A 2xx answer: an empty body moves on uncredited; else the server is credited and the
// parsed text delivered, or the next engine asked when there is none.
void AnswerFromEngine(const TranslatorEngineSocket& socket, const std::string& body,
                      std::string (*parse)(const std::string&));
// A usable engine answer: cached unless it repeats the text, logged, delivered, released.
void DeliverEngineAnswer(const PendingRef& request, const std::string& engine, const std::string& text);
// An engine's error status or failure: the own-engine "no answer" mark (when it went before
// the cluster and got no HTTP status), the server credit, then the next engine.
void EngineFailed(const PendingRef& request, int64_t code);
// The body as a JSON object, or false.
bool ParseObject(const std::string& body, fw::JSONItem& out);
// The named member when it is an object (or the first element of an array member); false
// when it is missing or of another type.
bool ChildObject(const fw::JSONItem& item, const char* name, fw::JSONItem& out);
bool FirstObjectOf(const fw::JSONItem& item, const char* arrayName, fw::JSONItem& out);
// The named member as text: strings as they are, numbers and booleans as their text,
// anything else (missing, null, object, array) empty.
std::string TextMember(const fw::JSONItem& item, const char* name);

}  // namespace TranslatorModule
