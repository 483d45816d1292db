/*
 * Asks MyMemory for a translation with a single GET and no key. Since the service takes a definite
 * language pair, SendRequest first replaces undetected sides with a guess. A reply must pass two
 * checks, the HTTP status in the base socket and the status inside the JSON body.
 */
#include "services/translation/TranslatorEngineMyMemory.h"

#include "core/Pref.h"
#include "platform/base/String.h"
#include "platform/data/Codec.h"
#include "platform/data/JSONItem.h"
#include "services/translation/TranslatorFallback.h"

void MyMemorySocket::SendRequest(const PendingRef& request) {
  PendingReq = request;
  // The target is settled first, from the raw source, and the source then against the settled
  // target, so a guessed source differs from it. "auto" to "en" becomes es|en, "auto" to "de"
  // becomes en|de, and "auto" on both sides becomes es|en.
  const std::string target = ToMyMemoryLang(request->TargetLang, request->SourceLang);
  const std::string source = ToMyMemoryLang(request->SourceLang, target);
  // "%7C" is the URL-encoded "|" between the two codes.
  const std::string url = TranslatorModule::EngineAddress(Pref::translateMyMemoryURL, "/get") + "?q=" +
                          fw::Codec::EncodeURLComponent(request->Text) + "&langpair=" + source + "%7C" + target;
  TranslatorModule::SetCommonEngineHeaders(*this);
  Get(url);
}

std::string MyMemorySocket::ToMyMemoryLang(const std::string& code, const std::string& other) {
  if (fw::String::Equals(code, "zh-Hans")) return "zh";
  if (code.empty() || fw::String::Equals(code, "auto")) return fw::String::Equals(other, "en") ? "es" : "en";
  return code;
}

void MyMemorySocket::OnAnswer(const std::string& body) { TranslatorModule::OnMyMemoryReceived(*this, body); }

void MyMemorySocket::OnFailure(int64_t code, const std::string& body) {
  TranslatorModule::OnMyMemoryError(*this, code, body);
}

namespace TranslatorModule {

void SendMyMemoryRequest(const PendingRef& request) {
  if (!request || request->Completed) return;
  auto socket = std::make_shared<MyMemorySocket>();
  request->FallbackSocket = socket;
  socket->SendRequest(request);
}

void OnMyMemoryReceived(MyMemorySocket& socket, const std::string& body) { AnswerFromEngine(socket, body, ParseMyMemoryResponse); }

void OnMyMemoryError(MyMemorySocket& socket, int64_t code, const std::string& body) {
  LogEngineRefusal("mymemory", code, body);
  PendingRef request = LiveRequestOf(socket);
  if (!request) return;
  // MyMemory is never the own engine, so no own-engine mark.
  CreditEngineResponse(request, code);
  TryFallbackEngine(request);
}

std::string ParseMyMemoryResponse(const std::string& body) {
  fw::JSONItem root, data;
  if (!ParseObject(body, root)) return {};
  // A page with HTTP status 200 can carry another status in its body. Without this test the
  // "translatedText" of such a reply would be delivered as a translation.
  if (fw::String::ToInteger(TextMember(root, "responseStatus")) != 200) return {};
  if (!ChildObject(root, "responseData", data)) return {};
  return TextMember(data, "translatedText");
}

}  // namespace TranslatorModule
