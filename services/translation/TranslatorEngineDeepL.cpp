/*
 * Posts a text to DeepL as a form and reads the first translation from the JSON reply.
 * SendDeepLRequest starts it with the configuration's key, StartOwnEngine with the key it is
 * given. Both ways meet in the same two handlers, which pass on to AnswerFromEngine and
 * EngineFailed.
 */
#include "services/translation/TranslatorEngineDeepL.h"

#include "core/Pref.h"
#include "platform/base/String.h"
#include "platform/data/Codec.h"
#include "platform/data/JSONItem.h"
#include "services/translation/TranslatorConfig.h"
#include "services/translation/TranslatorFallback.h"

void DeepLSocket::SendRequest(const PendingRef& request, const std::string& apiKey) {
  PendingReq = request;
  const std::string source = ToDeepLLang(request->SourceLang);
  const std::string target = ToDeepLLang(request->TargetLang);
  std::string body = "text=" + fw::Codec::EncodeURLComponent(request->Text) + "&target_lang=" + target;
  if (!source.empty()) body += "&source_lang=" + source;
  // An empty key counts as a free one. "abc:fx" goes to the free host, "abc" to the paid one.
  const bool paid = !apiKey.empty() && !fw::String::Equals(fw::String::Right(apiKey, 3), ":fx");
  const std::string url =
      TranslatorModule::EngineAddress(paid ? Pref::translateDeepLPaidURL : Pref::translateDeepLFreeURL, "/v2/translate");
  SetRequestHeader("Authorization", "DeepL-Auth-Key " + apiKey);
  TranslatorModule::SetCommonEngineHeaders(*this);
  SetPostContent(body, "application/x-www-form-urlencoded");
  Post(url);
}

std::string DeepLSocket::ToDeepLLang(const std::string& code) {
  // Tested before the upper-casing, which would turn it into "ZH-HANS".
  if (fw::String::Equals(code, "zh-Hans")) return "ZH";
  if (fw::String::Equals(code, "auto")) return {};
  return fw::String::Uppercase(code);
}

void DeepLSocket::OnAnswer(const std::string& body) { TranslatorModule::OnDeepLReceived(*this, body); }

void DeepLSocket::OnFailure(int64_t code, const std::string& body) { TranslatorModule::OnDeepLError(*this, code, body); }

namespace TranslatorModule {

void SendDeepLRequest(const PendingRef& request) {
  if (!request || request->Completed) return;
  // Without a key no socket is made and the turn passes straight to the next engine.
  if (!Config || Config->DeepLApiKey.empty()) {
    TryFallbackEngine(request);
    return;
  }
  auto socket = std::make_shared<DeepLSocket>();
  request->FallbackSocket = socket;
  socket->SendRequest(request, Config->DeepLApiKey);
}

void OnDeepLReceived(DeepLSocket& socket, const std::string& body) { AnswerFromEngine(socket, body, ParseDeepLResponse); }

void OnDeepLError(DeepLSocket& socket, int64_t code, const std::string& body) {
  // Logged before the request is looked up, so a refusal that comes after the release is still
  // recorded.
  LogEngineRefusal("deepl", code, body);
  if (PendingRef request = LiveRequestOf(socket)) EngineFailed(request, code);
}

// {"translations":[{"text":"Hallo"}]} gives "Hallo". Another shape gives empty text, which makes
// AnswerFromEngine ask the next engine.
std::string ParseDeepLResponse(const std::string& body) {
  fw::JSONItem root, first;
  if (!ParseObject(body, root) || !FirstObjectOf(root, "translations", first)) return {};
  return TextMember(first, "text");
}

}  // namespace TranslatorModule
