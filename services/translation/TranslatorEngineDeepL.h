#pragma once
// DeepL, as the free fallback with the configuration's key or as the user's own engine:
// a form POST to "/v2/translate" on the free-key host (keys ending ":fx") or the paid one.
#include <string>

#include "services/translation/TranslatorEngine.h"

class DeepLSocket : public TranslatorEngineSocket {
public:
  const char* EngineName() const override { return "deepl"; }
  void SendRequest(const PendingRef& request, const std::string& apiKey);
  // "zh-Hans" -> "ZH", "auto" -> "" (DeepL detects), else upper case.
  static std::string ToDeepLLang(const std::string& code);

protected:
  void OnAnswer(const std::string& body) override;
  void OnFailure(int64_t code, const std::string& body) override;
};

namespace TranslatorModule {

void SendDeepLRequest(const PendingRef& request);
void OnDeepLReceived(DeepLSocket& socket, const std::string& body);
void OnDeepLError(DeepLSocket& socket, int64_t code, const std::string& body);
std::string ParseDeepLResponse(const std::string& body);

}  // namespace TranslatorModule
