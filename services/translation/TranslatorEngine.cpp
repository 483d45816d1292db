#include "services/translation/TranslatorEngine.h"

void TranslatorEngineSocket::Event_PageReceived(const std::string&, int64_t status, const HTTPHeaders&,
                                                const std::string& content) {
  auto keep = shared_from_this();
  if (status >= 200 && status <= 299) OnAnswer(content);
  else OnFailure(status, content);
}

void TranslatorEngineSocket::Event_Error(int64_t code) {
  auto keep = shared_from_this();
  OnFailure(code, std::string());
}

TranslatorEngineSocket* EngineSocketOf(const PendingTranslation& request) {
  return dynamic_cast<TranslatorEngineSocket*>(request.FallbackSocket.get());
}
