#pragma once
// The free engine that needs no key: one HTTPS GET with the text and the language pair in
// its query, a JSON answer with "responseStatus" and "responseData"."translatedText".
#include <string>

#include "services/translation/TranslatorEngine.h"

class MyMemorySocket : public TranslatorEngineSocket {
public:
  const char* EngineName() const override { return "mymemory"; }
  void SendRequest(const PendingRef& request);
  // "zh-Hans" -> "zh"; an undetected side is English, or Spanish when the other is English.
  static std::string ToMyMemoryLang(const std::string& code, const std::string& other);

protected:
  void OnAnswer(const std::string& body) override;
  void OnFailure(int64_t code, const std::string& body) override;
};

namespace TranslatorModule {

void SendMyMemoryRequest(const PendingRef& request);
void OnMyMemoryReceived(MyMemorySocket& socket, const std::string& body);
void OnMyMemoryError(MyMemorySocket& socket, int64_t code, const std::string& body);
std::string ParseMyMemoryResponse(const std::string& body);

}  // namespace TranslatorModule
