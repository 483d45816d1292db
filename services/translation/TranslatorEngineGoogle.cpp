/*
 * Posts a text to Google Translate as a form and reads the first translation from the JSON reply.
 * StartOwnEngine makes the socket, stores it in the request and calls SendRequest; the reply then
 * runs through the shared answer and failure functions.
 */
#include "services/translation/TranslatorEngineGoogle.h"

#include "core/Pref.h"
#include "platform/base/String.h"
#include "platform/data/Codec.h"
#include "platform/data/JSONItem.h"
#include "services/translation/TranslatorFallback.h"

void GoogleTranslateSocket::SendRequest(const PendingRef& request, const std::string& apiKey) {
  PendingReq = request;
  const std::string source = ToGoogleLang(request->SourceLang);
  const std::string target = ToGoogleLang(request->TargetLang);
  // Without format=text the service takes the text as HTML and may answer with entities such as
  // "&#39;" for an apostrophe.
  std::string body = "q=" + fw::Codec::EncodeURLComponent(request->Text) + "&target=" + target + "&format=text";
  if (!source.empty()) body += "&source=" + source;
  TranslatorModule::SetCommonEngineHeaders(*this);
  SetPostContent(body, "application/x-www-form-urlencoded");
  Post(TranslatorModule::EngineAddress(Pref::translateGoogleURL, "/language/translate/v2") +
       "?key=" + fw::Codec::EncodeURLComponent(apiKey));
}

std::string GoogleTranslateSocket::ToGoogleLang(const std::string& code) {
  // Must precede the lower-casing, which would give "zh-hans".
  if (fw::String::Equals(code, "zh-Hans")) return "zh-CN";
  if (fw::String::Equals(code, "auto")) return {};
  return fw::String::Lowercase(code);
}

void GoogleTranslateSocket::OnAnswer(const std::string& body) { TranslatorModule::OnGoogleReceived(*this, body); }

void GoogleTranslateSocket::OnFailure(int64_t code, const std::string& body) {
  TranslatorModule::OnGoogleError(*this, code, body);
}

namespace TranslatorModule {

void OnGoogleReceived(GoogleTranslateSocket& socket, const std::string& body) { AnswerFromEngine(socket, body, ParseGoogleResponse); }

void OnGoogleError(GoogleTranslateSocket& socket, int64_t code, const std::string& body) {
  LogEngineRefusal("google", code, body);
  // A request already released or completed gets no mark, no credit and no further engine.
  if (PendingRef request = LiveRequestOf(socket)) EngineFailed(request, code);
}

// The list sits one level deeper than DeepL's:
// {"data":{"translations":[{"translatedText":"Hola"}]}} gives "Hola". The chain stops at the first
// level that is missing.
std::string ParseGoogleResponse(const std::string& body) {
  fw::JSONItem root, data, first;
  if (!ParseObject(body, root) || !ChildObject(root, "data", data) || !FirstObjectOf(data, "translations", first))
    return {};
  return TextMember(first, "translatedText");
}

}  // namespace TranslatorModule
