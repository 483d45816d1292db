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
