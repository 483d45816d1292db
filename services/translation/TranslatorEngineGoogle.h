#pragma once
// Google Translate (version 2) as the user's own engine: a form POST to
// "/language/translate/v2" with the key in the "key" query parameter, its only place.
#include <string>

#include "services/translation/TranslatorEngine.h"

class GoogleTranslateSocket : public TranslatorEngineSocket {
public:
  const char* EngineName() const override { return "google"; }
  void SendRequest(const PendingRef& request, const std::string& apiKey);
  // "zh-Hans" -> "zh-CN", "auto" -> "" (Google detects), else lower case.
  static std::string ToGoogleLang(const std::string& code);

protected:
  void OnAnswer(const std::string& body) override;
  void OnFailure(int64_t code, const std::string& body) override;
};

namespace TranslatorModule {

void OnGoogleReceived(GoogleTranslateSocket& socket, const std::string& body);
void OnGoogleError(GoogleTranslateSocket& socket, int64_t code, const std::string& body);
std::string ParseGoogleResponse(const std::string& body);

}  // namespace TranslatorModule
