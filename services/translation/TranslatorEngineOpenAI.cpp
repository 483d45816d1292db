/*
 * Sends a line to the chat completions endpoint and adapts to what reasoning effort a model
 * accepts. SendRequest notes the model and effort it used on the socket, and OnOpenAIError
 * compares a refusal with them. A refused effort is replaced in OpenAIEffortLearned, which
 * ReasoningEffortFor reads first, so the repeated request carries the new value. Other failures
 * mark the request and pass it to the next engine.
 */
#include "services/translation/TranslatorEngineOpenAI.h"

#include <array>
#include <utility>

#include "core/Pref.h"
#include "platform/base/String.h"
#include "platform/data/JSONItem.h"
#include "services/translation/TranslatorCluster.h"
#include "services/translation/TranslatorConfig.h"
#include "services/translation/TranslatorFallback.h"
#include "services/translation/TranslatorLog.h"

namespace {

// Codes must be lower case, because LangName lowers its input before comparing. The size must
// match the entries: a larger one would leave null pointers for LangName to compare with.
constexpr std::array<std::pair<const char*, const char*>, 13> kLanguageNames{{
    {"en", "English"}, {"es", "Spanish"}, {"fr", "French"}, {"de", "German"}, {"it", "Italian"},
    {"ru", "Russian"}, {"tr", "Turkish"}, {"pt", "Portuguese"}, {"zh", "Simplified Chinese"},
    {"zh-hans", "Simplified Chinese"}, {"ja", "Japanese"}, {"ko", "Korean"}, {"ar", "Arabic"},
}};

// Lowest first.
constexpr std::array<const char*, 7> kEffortWords{"none", "minimal", "low", "medium", "high", "xhigh", "max"};

constexpr std::array<const char*, 3> kBuiltInModels{"gpt-6-luna", "gpt-6.1-sol", "gpt-6-astra"};

// The value goes in as it stands, so the caller must escape text that may hold quotes, backslashes
// or line breaks.
std::string Member(const std::string& name, const std::string& escapedValue) {
  return "\"" + name + "\":\"" + escapedValue + "\"";
}

}  // namespace

void OpenAISocket::SendRequest(const PendingRef& request, const std::string& apiKey, const std::string& model) {
  PendingReq = request;
  const std::string name = model.empty() ? TranslatorModule::kDefaultOpenAIModel : model;
  // Normalised the same way as in ReasoningEffortFor, so that what is learned under " GPT-5 " is
  // found again as "gpt-5". The body still carries the name as given.
  SentModel = fw::String::Lowercase(fw::String::Trim(name));
  SentEffort = ReasoningEffortFor(name);
  const std::string body = BuildBody(name, SentEffort, SystemInstruction(LangName(request->TargetLang)), request->Text);
  SetRequestHeader("Authorization", "Bearer " + apiKey);
  TranslatorModule::SetCommonEngineHeaders(*this);
  SetPostContent(body, "application/json");
  Post(TranslatorModule::EngineAddress(Pref::translateOpenAIURL, "/v1/chat/completions"));
}

// A text repeated back unchanged is recognised in DeliverEngineAnswer, which then delivers it
// without caching it.
std::string OpenAISocket::SystemInstruction(const std::string& languageName) {
  return "You are a translation engine. Translate the user text into " + languageName +
         ". Keep the original capitalization, punctuation and spacing "
         "exactly as written; never correct or tidy them. If the text is already in " +
         languageName +
         ", repeat it back unchanged. Output ONLY the translated text, no "
         "explanations, no quotes, no prefixes.";
}

// With effort "low" the body starts {"model":"...","reasoning_effort":"low","messages":[ and with
// an empty effort the second member is absent.
std::string OpenAISocket::BuildBody(const std::string& model, const std::string& effort, const std::string& instruction,
                                    const std::string& text) {
  std::string body = "{" + Member("model", JSONEscape(model)) + ",";
  if (!effort.empty()) body += Member("reasoning_effort", effort) + ",";
  body += "\"messages\":[{" + Member("role", "system") + "," + Member("content", JSONEscape(instruction)) + "},{" +
          Member("role", "user") + "," + Member("content", JSONEscape(text)) + "}]}";
  return body;
}

std::string OpenAISocket::ReasoningEffortFor(const std::string& model) {
  const std::string m = fw::String::Lowercase(fw::String::Trim(model));
  // Found by key, not by a non-empty value: a learned empty string means that this model must be
  // sent no effort, and it has to win over the rules below.
  if (auto it = TranslatorModule::OpenAIEffortLearned.find(m); it != TranslatorModule::OpenAIEffortLearned.end())
    return it->second;
  std::string effort;
  if (TranslatorModule::Config && TranslatorModule::Config->EffortFor(m, effort)) return effort;
  // The dash matters: "gpt-5-mini" gets "minimal", while "gpt-5.1" passes on to the next rule and
  // gets "none".
  if (m == "gpt-5" || m.starts_with("gpt-5-")) return "minimal";
  if (m.starts_with("gpt-5.") || m.starts_with("gpt-6")) return "none";
  if (m.starts_with("o1") || m.starts_with("o3") || m.starts_with("o4")) return "low";
  return {};
}

std::string OpenAISocket::LangName(const std::string& code) {
  const std::string lower = fw::String::Lowercase(code);
  for (const auto& [c, name] : kLanguageNames)
    if (lower == c) return name;
  // A code without an entry goes into the instruction itself, so "nl" is sent as "nl".
  return code;
}

std::string OpenAISocket::JSONEscape(const std::string& text) { return TranslatorModule::JSONEscape(text); }

void OpenAISocket::OnAnswer(const std::string& body) { TranslatorModule::OnOpenAIReceived(*this, body); }

void OpenAISocket::OnFailure(int64_t code, const std::string& body) { TranslatorModule::OnOpenAIError(*this, code, body); }

namespace TranslatorModule {

// Takes the same steps as AnswerFromEngine, but also logs a reply that holds no usable text.
void OnOpenAIReceived(OpenAISocket& socket, const std::string& body) {
  PendingRef request = LiveRequestOf(socket);
  if (!request) return;
  if (body.empty()) {
    LogEngineUnusable("openai", "(empty body)");
    TryFallbackEngine(request);
    return;
  }
  request->GotServerResponse = true;
  const std::string text = ParseOpenAIResponse(body);
  if (text.empty()) {
    LogEngineUnusable("openai", body);
    TryFallbackEngine(request);
    return;
  }
  DeliverEngineAnswer(request, "openai", text);
}

void OnOpenAIError(OpenAISocket& socket, int64_t code, const std::string& body) {
  LogEngineRefusal("openai", code, body);
  PendingRef request = LiveRequestOf(socket);
  if (!request) return;
  // The last condition limits the repeat to one for each model in a run. Once something is
  // learned, a further refusal of the effort takes the ordinary failure path instead of looping.
  if (code == 400 && !socket.SentEffort.empty() && fw::String::InStr(body, "reasoning_effort") > 0 &&
      !OpenAIEffortLearned.contains(socket.SentModel)) {
    std::string lowest = LowestSupportedEffort(body);
    // If the lowest listed word is the one just refused, sending it again would fail the same way,
    // so the effort is dropped.
    if (fw::String::Equals(lowest, socket.SentEffort)) lowest.clear();
    // Stored before the repeat, whose effort is chosen through ReasoningEffortFor. For example,
    // "none" refused with 'low' and 'medium' listed stores "low".
    OpenAIEffortLearned[socket.SentModel] = lowest;
    Log("openai would not take reasoning_effort=" + socket.SentEffort + " for " + socket.SentModel +
            "; asking again with " + (lowest.empty() ? std::string("no reasoning_effort at all") : lowest) +
            ", and so for this model this session id=" + fw::String::Str(request->Id),
        kLogWarning);
    // This path sets no failure mark and gives no credit, as the engine is still being tried.
    SendCustomProviderRequest(request);
    return;
  }
  if (request->CustomEngineTried && !request->OurClusterTried && (code < 100 || code > 599))
    request->CustomEngineNoAnswer = true;
  // 401, 403 and 429 count as a refusal. Another code, such as 500, counts as a failed send unless
  // the no-answer mark is set.
  if (code == 401 || code == 403 || code == 429) request->CustomEngineRefused = true;
  else if (!request->CustomEngineNoAnswer) request->CustomEngineSendFailed = true;
  CreditEngineResponse(request, code);
  TryFallbackEngine(request);
}

std::string ParseOpenAIResponse(const std::string& body) {
  fw::JSONItem root, choice, message;
  if (!ParseObject(body, root) || !FirstObjectOf(root, "choices", choice) || !ChildObject(choice, "message", message))
    return {};
  std::string content = fw::String::Trim(TextMember(message, "content"));
  // Trimming first lets a closing quote be seen before a trailing line break. The size test keeps
  // a lone quote from being taken as both ends; only one outer pair is removed, so "Hola" in
  // quotes becomes Hola.
  if (content.size() > 1 && content.front() == '"' && content.back() == '"') content = content.substr(1, content.size() - 2);
  return content;
}

std::string LowestSupportedEffort(const std::string& errorBody) {
  const size_t at = errorBody.find("Supported values");
  if (at == std::string::npos) return {};
  // The refused value may be quoted earlier in the message, so only the part from "Supported
  // values" on is searched.
  const std::string tail = errorBody.substr(at);
  for (const char* word : kEffortWords) {
    const std::string w = word;
    // The body is searched as raw JSON, where double quotes appear escaped, hence the second form.
    // Matching the quotes as well keeps "high" from being found inside "xhigh". The order of
    // kEffortWords decides, not the order in the message.
    if (fw::String::InStr(tail, "'" + w + "'") > 0 || fw::String::InStr(tail, "\\\"" + w + "\\\"") > 0) return w;
  }
  return {};
}

std::vector<std::string> OpenAIModelList() {
  // A configured list replaces the built-in one entirely; the two are not merged.
  if (Config && !Config->OpenAIModels.empty()) return Config->OpenAIModels;
  return {kBuiltInModels.begin(), kBuiltInModels.end()};
}

}  // namespace TranslatorModule
