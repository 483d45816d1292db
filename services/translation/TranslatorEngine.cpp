/*
 * Turns an engine's HTTP reply into a delivered translation or a move to the next engine. The base
 * socket sorts events by status, the engine files pass them to the shared functions here, and
 * LiveRequestOf gates that work so a finished request is not answered twice. The JSON helpers turn
 * parse exceptions into false or empty text, so an unreadable reply ends like one without a
 * translation.
 */
#include "services/translation/TranslatorEngine.h"

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/base/String.h"
#include "platform/data/JSONItem.h"
#include "services/translation/TranslatorCache.h"
#include "services/translation/TranslatorCluster.h"
#include "services/translation/TranslatorDelivery.h"
#include "services/translation/TranslatorEngineDeepL.h"
#include "services/translation/TranslatorEngineGoogle.h"
#include "services/translation/TranslatorEngineOpenAI.h"
#include "services/translation/TranslatorFallback.h"
#include "services/translation/TranslatorLog.h"
#include "services/translation/TranslatorQueue.h"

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

// An empty FallbackSocket gives null too, since dynamic_cast of a null pointer is null. The result
// is borrowed and stays valid only while something still holds the socket.
TranslatorEngineSocket* EngineSocketOf(const PendingTranslation& request) {
  return dynamic_cast<TranslatorEngineSocket*>(request.FallbackSocket.get());
}

namespace TranslatorModule {

// The path must bring its own leading "/": "base//" and "/get" give "base/get".
std::string EngineAddress(const std::string& base, const std::string& path) {
  std::string b = base;
  while (!b.empty() && b.back() == '/') b.pop_back();
  return b + path;
}

void SetCommonEngineHeaders(URLRequestSocket& socket) {
  socket.SetRequestHeader("Accept", "application/json");
  socket.SetRequestHeader("User-Agent", Globals::UserAgent());
  socket.SetRequestHeader("Connection", "close");
}

// The returned reference keeps the request alive while the caller works, even if its other holders
// let go.
PendingRef LiveRequestOf(const TranslatorEngineSocket& socket) {
  PendingRef request = socket.PendingReq.lock();
  return request && !request->Completed ? request : nullptr;
}

void DeliverEngineAnswer(const PendingRef& request, const std::string& engine, const std::string& text) {
  if (!fw::String::Equals(text, request->Text)) {
    // Translate looks up this same key, first in memory and then in the stored cache, so both are
    // filled here.
    const std::string key = request->CacheKey();
    MemCachePut(key, text);
    TranslatorCache::Store(key, request->SourceLang, request->TargetLang, request->Text, text);
  }
  Log("answered by " + engine + " id=" + fw::String::Str(request->Id));
  // Set before the dispatch, so LiveRequestOf already gives null for an event that arrives while
  // the result is being delivered.
  request->Completed = true;
  DispatchSuccess(request, text, false);
  ReleaseRequest(request);
}

void AnswerFromEngine(const TranslatorEngineSocket& socket, const std::string& body,
                      std::string (*parse)(const std::string&)) {
  PendingRef request = LiveRequestOf(socket);
  if (!request) return;
  if (body.empty()) {
    TryFallbackEngine(request);
    return;
  }
  // Set before parsing, so a reply whose text cannot be read still counts as a server response.
  request->GotServerResponse = true;
  const std::string text = parse(body);
  if (text.empty()) {
    TryFallbackEngine(request);
    return;
  }
  DeliverEngineAnswer(request, socket.EngineName(), text);
}

void EngineFailed(const PendingRef& request, int64_t code) {
  // A code outside 100..599 is no HTTP status: 503 counts as an answer, 0 or -1 does not.
  const bool noAnswer = code < 100 || code > 599;
  if (request->CustomEngineTried && !request->OurClusterTried && noAnswer) request->CustomEngineNoAnswer = true;
  CreditEngineResponse(request, code);
  TryFallbackEngine(request);
}

bool ParseObject(const std::string& body, fw::JSONItem& out) {
  if (body.empty()) return false;
  try {
    out = fw::JSONItem::Parse(body);
    // For an array, out has already been overwritten when false comes back, so callers must go by
    // the return value.
    return !out.IsArray();
  } catch (const std::exception&) {
    return false;
  }
}

bool ChildObject(const fw::JSONItem& item, const char* name, fw::JSONItem& out) {
  try {
    if (!item.HasName(name) || item.TypeOf(name) != fw::JSONItem::Type::Object) return false;
    out = item.Child(name);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool FirstObjectOf(const fw::JSONItem& item, const char* arrayName, fw::JSONItem& out) {
  try {
    if (!item.HasName(arrayName) || item.TypeOf(arrayName) != fw::JSONItem::Type::Array) return false;
    fw::JSONItem list = item.Child(arrayName);
    // The count is tested before TypeAt(0), so an empty array is never indexed. Later elements are
    // ignored.
    if (list.Count() < 1 || list.TypeAt(0) != fw::JSONItem::Type::Object) return false;
    out = list.ChildAt(0);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string TextMember(const fw::JSONItem& item, const char* name) {
  try {
    if (!item.HasName(name)) return {};
    switch (item.TypeOf(name)) {
      case fw::JSONItem::Type::String:
      case fw::JSONItem::Type::Integer:
      case fw::JSONItem::Type::Double:
        // Numbers become text so that a field sent as 200 or as "200" reads the same;
        // ParseMyMemoryResponse relies on this for "responseStatus".
        return item.Value(name).StringValue();
      case fw::JSONItem::Type::Boolean:
        return item.Value(name).BooleanValue() ? "true" : "false";
      default:
        return {};
    }
  } catch (const std::exception&) {
    return {};
  }
}

// True means a request was started, not that it succeeded; an unknown provider gives false and
// leaves the request untouched.
bool StartOwnEngine(const PendingRef& request, const std::string& provider, const std::string& key) {
  const std::string name = fw::String::Lowercase(provider);
  if (name == "deepl") {
    auto socket = std::make_shared<DeepLSocket>();
    // The request takes the socket before the send. The socket points back only weakly, and the
    // local pointer ends with this block, so FallbackSocket is what keeps it alive while the
    // answer is awaited.
    request->FallbackSocket = socket;
    socket->SendRequest(request, key);
  } else if (name == "google") {
    auto socket = std::make_shared<GoogleTranslateSocket>();
    request->FallbackSocket = socket;
    socket->SendRequest(request, key);
  } else if (name == "openai") {
    auto socket = std::make_shared<OpenAISocket>();
    request->FallbackSocket = socket;
    socket->SendRequest(request, key, Pref::translateOpenAIModel);
  } else {
    return false;
  }
  return true;
}

}  // namespace TranslatorModule
